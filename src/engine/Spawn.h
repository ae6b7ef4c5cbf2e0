#pragma once

#include <memory>
#include <vector>

#include "engine/FiniteTimeAction.h"

/// Runs actions at the same time; it lasts as long as the longest of them.
class Spawn : public FiniteTimeAction {
public:
    static std::shared_ptr<Spawn> create(std::vector<FiniteTimeActionPtr> parts);
    /// Null parts are skipped.
    template <typename... Parts>
    static std::shared_ptr<Spawn> create(Parts... parts) {
        return create(std::vector<FiniteTimeActionPtr>{FiniteTimeActionPtr(parts)...});
    }

    explicit Spawn(std::vector<FiniteTimeActionPtr> parts);

    void start(Node& target) override;
    void update(Node& target, float progress) override;
    void stop() override;
    void restart() override;

private:
    std::vector<FiniteTimeActionPtr> parts_;
    std::vector<bool> finished_;
};
