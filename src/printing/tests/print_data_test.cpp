/*
 * Pins down the decoder from both sides: texts that must be refused, and exact bytes or sizes for
 * those accepted, up to the payload limit itself.
 */
#include "printing/print_data.h"

#include <gtest/gtest.h>

namespace tellimoro::printing {
namespace {

TEST(DecodePrintData, RefusesEverythingThatIsNotStrictBase64) {
  struct Case {
    const char* why;
    std::string text;
  };
  // 2,097,152 is 3 x 699,050 + 2, so 699,051 whole groups are one byte too many.
  const std::string one_over(699'051 * 4, 'A');
  // 4,194,304 valid symbols in whole groups would give 3,145,728 bytes, so only the size check can
  // refuse them.
  const std::string far_over(2 * kMaxPrintBytes, 'A');
  // The blank and line break cases have 9 or 5 characters and already fail the multiple-of-four
  // check; "-_-_" and "QQ==QUJD" pass it and fail at the table lookup.
  const Case cases[] = {
      {"empty", ""},
      {"no padding", "QQ"},
      {"padding short", "QQ="},
      {"non-zero unused bits", "QR=="},
      {"non-zero unused bits, one pad", "QUJ="},
      {"line break", "QUJD\nREVG"},
      {"trailing line break", "QUJD\n"},
      {"blank", "QUJD REVG"},
      {"padding inside", "QQ==QUJD"},
      {"url-safe alphabet", "-_-_"},
      {"only padding", "===="},
      {"three pads", "Q==="},
      {"one byte over the limit", one_over},
      {"far over the limit", far_over},
  };
  for (const auto& c : cases) EXPECT_FALSE(decode_print_data(c.text)) << c.why;
}

TEST(DecodePrintData, DecodesStrictBase64) {
  EXPECT_EQ(decode_print_data("QQ=="), "A");
  EXPECT_EQ(decode_print_data("QUI="), "AB");
  EXPECT_EQ(decode_print_data("QUJD"), "ABC");
  EXPECT_EQ(decode_print_data("G0AdVkE="), std::string("\x1b@\x1dVA", 5));
  EXPECT_EQ(decode_print_data("AP8A/w=="), std::string("\x00\xff\x00\xff", 4));
  // 699,050 groups give 2,097,150 bytes and "AAA=" two more, exactly the limit.
  const auto max = decode_print_data(std::string(699'050 * 4, 'A') + "AAA=");
  ASSERT_TRUE(max);
  EXPECT_EQ(max->size(), kMaxPrintBytes);
}

}  // namespace
}  // namespace tellimoro::printing
