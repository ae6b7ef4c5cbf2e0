#pragma once

#include <string>

/// Opens web addresses in the desktop's browser. Only http and https addresses are opened;
/// the opener is started directly with the address as its one argument, never through a shell.
class DesktopBrowser {
public:
    explicit DesktopBrowser(std::string opener = "xdg-open") : opener_(std::move(opener)) {}

    /// True when the opener was started; a refused address or a missing opener is logged.
    bool openURL(const std::string& url) const;

    /// Whether an address is one the game may hand to a browser.
    static bool isWebAddress(const std::string& url);

private:
    std::string opener_;
};
