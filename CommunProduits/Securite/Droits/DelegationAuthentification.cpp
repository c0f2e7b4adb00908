#include "CommunProduits/Securite/Droits/DelegationAuthentification.h"

#include "CommunProduits/Serialisation/CustomFormateur.h"

namespace {

void EcrireParametres(IFormatter& AFormateur, const TypeParametresASDelegation& AParametres) {
  TMethodesParametreesFormateur& valeurs = AFormateur.GetMethodesParametrees();
  AFormateur.EcrireGuid(AParametres.IdParametres);
  AFormateur.EcrireChaine(AParametres.Nom);
  AFormateur.EcrireBooleen(AParametres.Actif);
  valeurs.Ecrire(AParametres.ModesDeLogin);
  valeurs.Ecrire(AParametres.Espaces);
  AFormateur.EcrireBooleen(AParametres.EstEntityIdForce);
}

TypeParametresASDelegation LireParametres(IFormatter& AFormateur) {
  TMethodesParametreesFormateur& valeurs = AFormateur.GetMethodesParametrees();
  TypeParametresASDelegation parametres;
  parametres.IdParametres = AFormateur.LireGuid();
  parametres.Nom = AFormateur.LireChaine();
  parametres.Actif = AFormateur.LireBooleen();
  parametres.ModesDeLogin = valeurs.Lire<TypeModesDeLogin>();
  parametres.Espaces = valeurs.Lire<TypeOrdinauxEspaces>();
  parametres.EstEntityIdForce = AFormateur.LireBooleen();
  return parametres;
}

}  // namespace

void TDelegationAuthentificationAS::Definir(TypeDelegationAuthentification AGenre,
                                            TypeModesDeLogin AModesDeLogin,
                                            TypeOrdinauxEspaces AEspaces, bool AIndicateur1,
                                            bool AIndicateur2,
                                            std::vector<TypeParametresASDelegation> AParametres) {
  FGenre = AGenre;
  FModesDeLogin = AModesDeLogin;
  FEspaces = AEspaces;
  FIndicateur1 = AIndicateur1;
  FIndicateur2 = AIndicateur2;
  FParametres = std::move(AParametres);
}

void TDelegationAuthentificationAS::Serialiser(IFormatter& AFormateur,
                                               TypeClasseFormatSerialisation AFormat) {
  TObjetSerialisable::Serialiser(AFormateur, AFormat);
  TMethodesParametreesFormateur& valeurs = AFormateur.GetMethodesParametrees();
  valeurs.Ecrire(FGenre);
  valeurs.Ecrire(FModesDeLogin);
  valeurs.Ecrire(FEspaces);
  AFormateur.EcrireBooleen(FIndicateur1);
  AFormateur.EcrireBooleen(FIndicateur2);
  if (FParametres.size() > INT32_MAX) ErreurTailleElements(2);
  AFormateur.EcrireEntier(static_cast<int32_t>(FParametres.size()));
  for (const TypeParametresASDelegation& parametres : FParametres)
    EcrireParametres(AFormateur, parametres);
}

void TDelegationAuthentificationAS::Deserialiser(IFormatter& AFormateur,
                                                 TypeClasseFormatSerialisation AFormat) {
  TObjetSerialisable::Deserialiser(AFormateur, AFormat);
  TMethodesParametreesFormateur& valeurs = AFormateur.GetMethodesParametrees();
  const auto genre = valeurs.Lire<TypeDelegationAuthentification>();
  const auto modesDeLogin = valeurs.Lire<TypeModesDeLogin>();
  const auto espaces = valeurs.Lire<TypeOrdinauxEspaces>();
  const bool indicateur1 = AFormateur.LireBooleen();
  const bool indicateur2 = AFormateur.LireBooleen();
  const int32_t nombre = AFormateur.LireEntier();
  if (nombre < 0 || static_cast<uint64_t>(nombre) * kTailleMinParametresASDelegation >
                        AFormateur.GetFlux().OctetsRestants())
    ErreurLectureFlux();
  AFormateur.ImputerAllocation(static_cast<uint64_t>(nombre) * sizeof(TypeParametresASDelegation));
  std::vector<TypeParametresASDelegation> parametres;
  parametres.reserve(static_cast<size_t>(nombre));
  for (int32_t i = 0; i < nombre; ++i) parametres.push_back(LireParametres(AFormateur));
  Definir(genre, modesDeLogin, espaces, indicateur1, indicateur2, std::move(parametres));
}

void EnregistrerMetaInfoDelegationsAuthentification() {
  TSingletonMetaInfo::EntrerSectionCritique();
  try {
    TObjetSerialisable::DeclarerMetaInfoClasse<TDelegationAuthentificationAS>();
    TObjetSerialisable::DeclarerMetaInfoClasse<TDelegationCASAS>();
    TObjetSerialisable::DeclarerMetaInfoClasse<TDelegationWsFedAS>();
    TObjetSerialisable::DeclarerMetaInfoClasse<TDelegationSamlAS>();
    TObjetSerialisable::DeclarerMetaInfoClasse<TDelegationEduConnectAS>();
    TObjetSerialisable::DeclarerMetaInfoClasse<TDelegationOidcAS>();
  } catch (...) {
    TSingletonMetaInfo::SortirSectionCritique();
    throw;
  }
  TSingletonMetaInfo::SortirSectionCritique();
}
