#pragma once
// The rules that change the progress store: the reward of a completed level, the purchase of a
// trolley and the coins of a rewarded video.
//
// Coins and counters saturate at the largest 32-bit value instead of wrapping: a balance that
// wrapped round to a negative number would take away everything the player earned.

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace furrow::state {

inline constexpr int kTrolleyCount = 5;
inline constexpr int kLevelReward = 1000;
inline constexpr int kRewardedCoins = 500;

/// a + b, held within the 32-bit range.
std::int32_t saturating_add(std::int32_t a, std::int32_t b);

/// A completed level: "coins" + 1000, then "levels" raised to `levelno` + 1 when it is lower.
/// Paid on every completion, also of a level completed before; "levels" never goes down.
void pay_level_reward(int levelno);

/// The coins each trolley costs, trolley 1 first; trolley 1 is free and always owned.
inline constexpr std::array<int, kTrolleyCount> kTrolleyPrices = {0, 1000, 1500, 2000, 2500};

/// The price of trolley `t`, or nothing for a number outside 1 to 5.
std::optional<int> trolley_price(int t);
/// The key of trolley `t`'s ownership counter ("bus2" to "bus5"), or nothing for trolley 1 and
/// numbers outside 2 to 5.
std::optional<std::string_view> trolley_key(int t);
/// Trolley 1 always; trolleys 2 to 5 when their counter is above 0.
bool trolley_owned(int t);
/// Buys trolley `t` (2 to 5) when "coins" covers its price: its counter + 1, then "coins" minus
/// the price. True when bought; otherwise nothing changes.
bool buy_trolley(int t);

/// One rewarded video's reward: "coins" + 500.
void add_rewarded_coins();

}  // namespace furrow::state
