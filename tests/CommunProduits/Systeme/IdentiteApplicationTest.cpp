#include "CommunProduits/Systeme/IdentiteApplication.h"

#include <gtest/gtest.h>

#include "CommunProduits/Plateforme/Executable.h"

namespace {

TEST(IdentiteApplication, ALongIdentifierIsKeptAsItsFirst63AndLast64Characters) {
  EXPECT_EQ(AppUserModelIDParDefaut(), CheminExecutable());
  SetAppUserModelIDProcessus(u"Morvane.Console");
  EXPECT_EQ(GetAppUserModelIDProcessus(), u"Morvane.Console");
  String long_;
  for (int i = 0; i < 200; ++i) long_ += static_cast<char16_t>(u'A' + i % 26);
  SetAppUserModelIDProcessus(long_);
  EXPECT_EQ(GetAppUserModelIDProcessus(), long_.substr(0, 63) + long_.substr(136));
  EXPECT_EQ(GetAppUserModelIDProcessus().size(), 127u);
  SetAppUserModelIDProcessus(String(127, u'x'));
  EXPECT_EQ(GetAppUserModelIDProcessus(), String(127, u'x'));
}

}  // namespace
