//===- MatrixOpsTest.cpp - dpas, dpas_mx, convert_layout, truncf -*- C++ -*-===//
#include "Kordo/IR/Kordo.h"
#include "TestSupport.h"

#include "gtest/gtest.h"
