/*
 * Applies rewards and purchases to the integers kept in prefs, reading the stored value afresh for
 * each change and holding no copy between calls. Trolley lookups turn a number into a key or a
 * price, and an empty result is how an invalid number is refused.
 */
#include "state/progress.h"

#include <limits>

#include "platform/services.h"
#include "state/progress_keys.h"

namespace furrow::state {

namespace {

constexpr std::string_view kTrolleyKeys[] = {keys::bus2, keys::bus3, keys::bus4, keys::bus5};

void add_coins(int amount) {
  prefs::set_int(keys::coins, saturating_add(prefs::get_int(keys::coins), amount));
}

}  // namespace

std::int32_t saturating_add(std::int32_t a, std::int32_t b) {
  // Summed in 64 bits because signed 32-bit overflow is undefined: 2147483647 + 1 is held exactly
  // here, then cut back to 2147483647.
  const std::int64_t sum = std::int64_t{a} + b;
  if (sum > std::numeric_limits<std::int32_t>::max())
    return std::numeric_limits<std::int32_t>::max();
  if (sum < std::numeric_limits<std::int32_t>::min())
    return std::numeric_limits<std::int32_t>::min();
  return static_cast<std::int32_t>(sum);
}

void pay_level_reward(int levelno) {
  add_coins(kLevelReward);
  const int next = saturating_add(levelno, 1);
  // Completing level 3 raises a stored 2 to 4 but leaves a stored 7 alone.
  if (prefs::get_int(keys::levels) < next) prefs::set_int(keys::levels, next);
}

std::optional<int> trolley_price(int t) {
  if (t < 1 || t > kTrolleyCount) return std::nullopt;
  return kTrolleyPrices[t - 1];
}

std::optional<std::string_view> trolley_key(int t) {
  if (t < 2 || t > kTrolleyCount) return std::nullopt;
  // The keys begin at trolley 2, so trolley 5 reads index 3.
  return kTrolleyKeys[t - 2];
}

bool trolley_owned(int t) {
  if (t == 1) return true;
  const auto key = trolley_key(t);
  return key && prefs::get_int(*key) > 0;
}

bool buy_trolley(int t) {
  const auto key = trolley_key(t);
  if (!key) return false;
  // A trolley with a key is between 2 and 5 and so has a price; the optional cannot be empty here.
  const int price = *trolley_price(t);
  const int coins = prefs::get_int(keys::coins);
  if (coins < price) return false;
  prefs::set_int(*key, saturating_add(prefs::get_int(*key), 1));
  prefs::set_int(keys::coins, coins - price);
  return true;
}

void add_rewarded_coins() {
  add_coins(kRewardedCoins);
}

}  // namespace furrow::state
