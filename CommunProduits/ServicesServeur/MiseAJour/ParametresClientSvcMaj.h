#pragma once

// The program's update parameters and their element in the application's settings file.

#include <cstdint>
#include <vector>

#include "CommunProduits/Plateforme/DocumentXml.h"
#include "CommunProduits/ServicesServeur/MiseAJour/TypesSvcMaj.h"

struct TypeParamClientSvcMaj {
  TypeOptionsSvcMaj OptionsMaj;
  int32_t HeureMaj = 0;  // minutes after local midnight
  bool MajDemarrage = false;

  friend bool operator==(const TypeParamClientSvcMaj&, const TypeParamClientSvcMaj&) = default;
};
// As a remote call's record (the console's update page reads and sets it).
KZ_ENREGISTREMENT_INVOCABLE(TypeParamClientSvcMaj, 12, (OptionsMaj, 0), (HeureMaj, 4),
                            (MajDemarrage, 8))

inline constexpr char16_t kElementParamClientSvcMaj[] = u"TypeParamClientSvcMajV1";

// The element's values: Booleans as the run time reads them ("-1", "0", any integer, non-zero
// true, "True"/"False" in any case), the hour as a signed 32-bit decimal. An attribute missing or
// that does not convert keeps ADefaut's value for its field, and its name goes to AIllisibles.
TypeParamClientSvcMaj LireParamClientSvcMaj(const TNoeudXml& AElement,
                                            const TypeParamClientSvcMaj& ADefaut,
                                            std::vector<String>& AIllisibles);
// "MajAutomatique", "MajHeureFixe", "MajDerniereVersion" ("-1" or "0"), "HeureMaj", then
// "MajDemarrage", in that order.
void EcrireParamClientSvcMaj(TNoeudXml AElement, const TypeParamClientSvcMaj& AParametres);
