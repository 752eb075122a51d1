// Arbitrary bytes as a replay file. The reader accepts a replay or says why not, never crashes,
// hangs or throws; whatever it accepts writes back to the same text and reads back the same.
// The fuzzer stands in for the build the bytes name, so that it gets past that check.

#include <cstdint>
#include <cstdlib>
#include <string>

#include "runtime/scenario/replay.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::string build;
  if (const std::size_t at = text.find("\nbuild "); at != std::string::npos)
    build = text.substr(at + 7, text.find('\n', at + 7) - (at + 7));
  std::string why;
  const auto replay = furrow::scenario::Replay::parse(text, build, why);
  if (!replay) {
    if (why.empty()) std::abort();
    return 0;
  }
  const std::string again = replay->to_text();
  const auto back = furrow::scenario::Replay::parse(again, build, why);
  if (!back || back->to_text() != again) std::abort();
  if (replay->to_scenario().empty()) std::abort();
  return 0;
}
