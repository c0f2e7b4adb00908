/*
 * Builds the level information of a cumul row from a level and its maximum, decides whether the
 * row can be deployed, and makes level button captions.
 */
#include "CommunProduits/Affichage/Listes/InfosCumul.h"

#include <algorithm>

#include "CommunProduits/Base/Format.h"

namespace {

constexpr char16_t kGlypheNiveau = u'\uE95D';

}  // namespace

TypeInfoCumul TypeInfoCumul::CreateLevel(bool AEstDeploye, int32_t ALevel, int32_t ALevelMax,
                                         TypeDessinCumul ADessinCumul) {
  TypeInfoCumul infos;
  infos.FEstDeploye = AEstDeploye;
  infos.FLevel = ALevel;
  infos.FLevelMax = ALevelMax;
  infos.DessinCumul = ADessinCumul;
  infos.OptionsCumul = {ocDeployable};
  infos.CustomColIndex = -1;
  infos.AvecCouleurs = true;
  // 0 of 3 becomes 1 of 3 and 0 of 1 becomes 1 of 2, so the level stays below its maximum as
  // EstDeployable requires; 0 of 0 stays as given.
  if (ALevel == 0 && ALevelMax > 0) {
    infos.FLevel = 1;
    infos.FLevelMax = std::max(ALevelMax, 2);
  }
  return infos;
}

TypeInfoCumul TypeInfoCumul::CreateLigneSeule(bool AEstDeploye, TypeDessinCumul ADessinCumul) {
  return CreateLevel(AEstDeploye, 1, 2, ADessinCumul);
}

bool TypeInfoCumul::EstDeployable() const {
  return OptionsCumul.Contient(ocDeployable) && FCelluleCumul != ccRepetition && FLevel < FLevelMax;
}

String LibelleNiveauCumul(int32_t ANiveau) { return Format(u"%s%d", {kGlypheNiveau, ANiveau}); }
