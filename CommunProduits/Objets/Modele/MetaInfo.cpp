#include "CommunProduits/Objets/Modele/MetaInfo.h"

#include <unicode/uchar.h>
#include <unicode/utf16.h>

#include "CommunProduits/Objets/Modele/SingletonMetaInfo.h"

namespace {

String Cle(const String& ANom) {
  String cle;
  cle.reserve(ANom.size());
  const int32_t longueur = static_cast<int32_t>(ANom.size());
  int32_t i = 0;
  while (i < longueur) {
    UChar32 c;
    U16_NEXT(ANom.data(), i, longueur, c);
    c = u_toupper(c);
    if (U_IS_BMP(c)) {
      cle.push_back(static_cast<char16_t>(c));
    } else {
      cle.push_back(U16_LEAD(c));
      cle.push_back(U16_TRAIL(c));
    }
  }
  return cle;
}

}  // namespace

TMetaInfo::TMetaInfo(const TGUID& AGuid, bool AGuidConnu, String ANom)
    : TImplemente(true), FGuid(AGuid), FGuidConnu(AGuidConnu), FNom(std::move(ANom)) {}

IPtr<IMetaInfoClasse> TMetaInfo::GetMetaInfoClasse() {
  return TSingletonMetaInfo::GetMetaInfoClasse(&ClasseType());
}

TMetaInfoClasse::TMetaInfoClasse(String ANom, const TClasse* AClasse, IPtr<IMetaInfoClasse> AParent)
    : TImplemente(TGUID(), false, std::move(ANom)), FClasse(AClasse), FParent(std::move(AParent)) {}

IPtr<IMetaInfo> TListeMetaInfo::GetMetaInfo(const TGUID& AGuid, const String& ANom,
                                            std::initializer_list<String> AAutresNoms) {
  auto existant = FAssocGuidInterface.find(AGuid);
  if (existant != FAssocGuidInterface.end()) return existant->second;
  IPtr<IMetaInfo> meta(Creer<TMetaInfo>(AGuid, true, ANom));
  FAssocGuidInterface.emplace(AGuid, meta);
  FAssocStringInterface[Cle(ANom)].push_back(meta);
  for (const String& nom : AAutresNoms) FAssocStringInterface[Cle(nom)].push_back(meta);
  return meta;
}

IPtr<IMetaInfoClasse> TListeMetaInfo::GetMetaInfoClasse(const TClasse* AClasse) {
  if (!AClasse) return nullptr;
  const String cle = Cle(AClasse->Nom);
  for (const IPtr<IMetaInfo>& meta : FAssocStringInterface[cle]) {
    IPtr<IMetaInfoClasse> metaClasse = Supports<IMetaInfoClasse>(meta);
    if (metaClasse && metaClasse->GetClasse() == AClasse) return metaClasse;
  }
  IPtr<IMetaInfoClasse> parent = GetMetaInfoClasse(AClasse->Parent);
  IPtr<IMetaInfoClasse> metaClasse(Creer<TMetaInfoClasse>(cle, AClasse, std::move(parent)));
  FAssocStringInterface[cle].push_back(metaClasse);
  return metaClasse;
}

IPtr<IMetaInfo> TListeMetaInfo::GetMetaInfoParNom(const String& ANom) {
  const std::vector<IPtr<IMetaInfo>>& liste = FAssocStringInterface[Cle(ANom)];
  return liste.size() == 1 ? liste.front() : nullptr;
}
