#include "platform/files/files.h"

#include <gtest/gtest.h>

TEST(Files, HeaderBuilds) { EXPECT_EQ(sizeof(WIN32_FIND_DATAA), 320u); }
