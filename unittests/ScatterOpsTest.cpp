//===- ScatterOpsTest.cpp - per-lane memory operations ----------*- C++ -*-===//
#include "Kordo/IR/Kordo.h"
#include "TestSupport.h"

#include "gtest/gtest.h"
