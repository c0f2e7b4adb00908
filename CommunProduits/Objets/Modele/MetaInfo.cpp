#include "CommunProduits/Objets/Modele/MetaInfo.h"

#include "CommunProduits/Objets/Modele/SingletonMetaInfo.h"
#include "CommunProduits/Objets/Texte/Casse.h"

namespace {

// Registry keys do not depend on the user's locale.
String Cle(StringView ANom) { return MajusculesInvariantes(ANom); }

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
  auto meta = CreerReference<IMetaInfo, TMetaInfo>(AGuid, true, ANom);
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
  auto metaClasse =
      CreerReference<IMetaInfoClasse, TMetaInfoClasse>(cle, AClasse, std::move(parent));
  FAssocStringInterface[cle].push_back(metaClasse);
  return metaClasse;
}

IPtr<IMetaInfo> TListeMetaInfo::GetMetaInfoParNom(const String& ANom) {
  // Names come from peers: an unknown one must not add an entry.
  auto liste = FAssocStringInterface.find(Cle(ANom));
  if (liste == FAssocStringInterface.end() || liste->second.size() != 1) return nullptr;
  return liste->second.front();
}
