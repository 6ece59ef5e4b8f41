//===- SharedMemOpsTest.cpp - shared-local-memory matrices ------*- C++ -*-===//
#include "Kordo/IR/Kordo.h"
#include "TestSupport.h"

#include "gtest/gtest.h"
