/*
 * Plays four seeded games of at most ten moves each with the random bot and counts those in which
 * the resolver gave up; one such game is enough to report a problem.
 */
#include "SettleRules.h"

#include "SimBot.h"
#include "SimGame.h"
#include "platform/Log.h"

namespace {

constexpr int kGames = 4;
constexpr int kMovesPerGame = 10;

}  // namespace

namespace SettleRules {

std::vector<std::string> check(const std::string& path, const std::string& text) {
    // The log is silenced while the games run, and the old sink goes back before either return.
    const auto previousSink = Log::setSink([](const std::string&) {});
    int givenUp = 0;
    for (uint32_t seed = 1; seed <= kGames; ++seed) {
        SimGame game(path, text, seed, 0);
        SimBot bot(SimOptions::Strategy::Random, seed);
        while (game.playing() && game.resolver().movesMade() < kMovesPerGame) {
            const auto swap = bot.choose(game.grid());
            if (!swap || !game.resolver().playSwap(swap->a, swap->b)) {
                break;
            }
        }
        // Read after the loop, so a game that ended before its first move counts too.
        givenUp += game.resolver().gaveUpUnsettled() ? 1 : 0;
    }
    Log::setSink(previousSink);
    if (givenUp == 0) {
        return {};
    }
    return {"refills do not settle: in " + std::to_string(givenUp) + " of " + std::to_string(kGames) +
            " test games a cascade never ended (are the colours too lopsided?)"};
}

}  // namespace SettleRules
