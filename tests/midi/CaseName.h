#pragma once

#include <gtest/gtest.h>

#include <string>

// Names a parameterised case after its table entry's m_szName.
template <class Case> std::string CaseName(const ::testing::TestParamInfo<Case>& caseInfo)
{
    return caseInfo.param.m_szName;
}
