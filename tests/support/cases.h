// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <gtest/gtest.h>

#include <string>

// Table-driven tests whose cases carry a `name`: INSTANTIATE_TEST_SUITE_P(..., CaseName()) makes
// it the test's name. (A failure prints a case through the PrintTo its struct declares.)
struct CaseName {
  template <class Case>
  std::string operator()(const ::testing::TestParamInfo<Case>& info) const {
    return info.param.name;
  }
};
