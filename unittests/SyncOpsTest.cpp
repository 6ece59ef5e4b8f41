//===- SyncOpsTest.cpp - named barriers and the fence -----------*- C++ -*-===//
#include "Kordo/IR/Kordo.h"
#include "TestSupport.h"

#include "gtest/gtest.h"
