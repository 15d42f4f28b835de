#include <gtest/gtest.h>

#include "ota/notes.h"

using namespace tellimoro::ota;

TEST(Notes, Placeholder) { EXPECT_EQ(notes_json(Notes{}), R"({"app_code":0,"current":null,"next":null,"last_good":null,"trial":false,"failed":[]})"); }
