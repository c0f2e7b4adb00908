#pragma once

#include <gtest/gtest.h>

#include "CommunProduits/Base/String.h"

// Expects AInstruction to raise exactly TypeException with the message AMessage.
#define EXPECT_RAISES_MESSAGE(AInstruction, TypeException, AMessage)          \
  do {                                                                       \
    try {                                                                    \
      AInstruction;                                                          \
      ADD_FAILURE() << "aucune exception levée par " #AInstruction;          \
    } catch (const TypeException& e) {                                       \
      EXPECT_EQ(e.Message(), String(AMessage));                              \
    }                                                                        \
  } while (0)
