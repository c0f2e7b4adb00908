#pragma once

#include "console/application/ApplicationModeIndisponible.h"

// The update mode (the switch "maj"): the update of a server of the compatible kind through the
// local update service, with the console's update settings. Not held yet.
class TApplicationAdminServeurPourMaJ final : public TApplicationModeIndisponible {
 public:
  TApplicationAdminServeurPourMaJ(const IPtr<IInformationApplication>& AInformation,
                                  TypeGenreApplicationVesk AGenreCompatible)
      : TApplicationModeIndisponible(AInformation, u"maj"), FGenreCompatible(AGenreCompatible) {}

  TypeGenreApplicationVesk GetGenreCompatible() const { return FGenreCompatible; }

 private:
  const TypeGenreApplicationVesk FGenreCompatible;
};
