#pragma once

#include "console/application/ApplicationModeIndisponible.h"

// The elevated mode of the configuration menu ("CONFIG_ADMIN_WINDOWS" first, then the menu's
// serialised parameters): service administration, HTTP configuration, language. Not held yet.
class TApplicationConfigAdminWindows final : public TApplicationModeIndisponible {
 public:
  TApplicationConfigAdminWindows(const IPtr<IInformationApplication>& AInformation,
                                 StringView AParametresSerialises)
      : TApplicationModeIndisponible(AInformation, u"CONFIG_ADMIN_WINDOWS"),
        FParametresSerialises(AParametresSerialises) {}

  const String& GetParametresSerialises() const { return FParametresSerialises; }

 private:
  const String FParametresSerialises;
};
