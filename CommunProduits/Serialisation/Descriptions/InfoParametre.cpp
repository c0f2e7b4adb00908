#include "CommunProduits/Serialisation/Descriptions/InfoParametre.h"

#include <cassert>

#include "CommunProduits/Base/Format.h"
#include "CommunProduits/Objets/Comparaisons/TypesCommuns.h"

void TInfoParametreServiceInvocable::SetSerialisateur(
    IPtr<ISerialisateurParametre> ASerialisateur) {
  if (FSerialisateur && ASerialisateur && !FSerialisateur->EstCompatible(ASerialisateur.get()))
    throw Exception(u"Les types sérialisateurs de paramètres sont incompatibles.");
  FSerialisateur = std::move(ASerialisateur);
}

void TInfoParametreServiceInvocable::EcrireFin(IFormatter& AFormateur,
                                               TypeClasseFormatSerialisation AFormat) {
  AFormateur.EcrireObjetInterface(FSerialisateur.get(), AFormat);
  AFormateur.EcrireBooleen(FNePasLibererLaValeur);
  AFormateur.EcrireBooleen(FPlusieursParametres);
}

void TInfoParametreServiceInvocable::LireFin(IFormatter& AFormateur,
                                             TypeClasseFormatSerialisation AFormat) {
  FSerialisateur = Supports<ISerialisateurParametre>(AFormateur.LireObjetInterface(AFormat));
  FNePasLibererLaValeur = AFormateur.LireBooleen();
  FPlusieursParametres = AFormateur.LireBooleen();
}

void TInfoParametreServiceInvocable::Serialiser(IFormatter& AFormateur,
                                                TypeClasseFormatSerialisation AFormat) {
  AFormateur.EcrireChaine(FNom);
  AFormateur.EcrireNaturel8(EnOctet(FModesAPriori));
  EcrireFin(AFormateur, AFormat);
}

void TInfoParametreServiceInvocable::Deserialiser(IFormatter& AFormateur,
                                                  TypeClasseFormatSerialisation AFormat) {
  FNom = AFormateur.LireChaine();
  FModesAPriori = ModesDepuisOctet(AFormateur.LireNaturel8());
  LireFin(AFormateur, AFormat);
}

void TInfoParametreServiceInvocable::EcrireV1(IFormatter& AFormateur,
                                              TypeClasseFormatSerialisation AFormat,
                                              int32_t AOffset) {
  AFormateur.EcrireChaine(FNom);
  AFormateur.EcrireEntier(AOffset);
  AFormateur.EcrireNaturel8(EnOctet(FModes));
  EcrireFin(AFormateur, AFormat);
}

void TInfoParametreServiceInvocable::LireV1(IFormatter& AFormateur,
                                            TypeClasseFormatSerialisation AFormat) {
  FNom = AFormateur.LireChaine();
  AFormateur.LireEntier();
  FModesAPriori = ModesDepuisOctet(AFormateur.LireNaturel8());
  LireFin(AFormateur, AFormat);
}

void TInfoParametreServiceInvocable::SerialiserV1(IFormatter& AFormateur,
                                                  TypeClasseFormatSerialisation AFormat) {
  EcrireV1(AFormateur, AFormat, FOffset == 0 ? 0 : FOffset - 8);
}

void TInfoParametreServiceInvocable::DeserialiserV1(IFormatter& AFormateur,
                                                    TypeClasseFormatSerialisation AFormat) {
  LireV1(AFormateur, AFormat);
}

void TInfoParametreServiceInvocable::SerialiserSousParametreV1(
    IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) {
  EcrireV1(AFormateur, AFormat, FOffset);
}

void TInfoParametreServiceInvocable::DeserialiserSousParametreV1(
    IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) {
  LireV1(AFormateur, AFormat);
}

namespace {

void EcrireModesTrace(IFormatter& AFormateur, StringView ANom, TypeModesParametre AModes) {
  EcrireElementTrace(AFormateur, ANom, [&] {
    for (uint8_t mode = mpEntrant; mode <= mpRegles32En64; ++mode)
      if (AModes.Contient(static_cast<TypeModeParametre>(mode)))
        EcrireElementTrace(AFormateur, u"Mode", [&] {
          AFormateur.GetMethodesParametrees().Ecrire(static_cast<TypeModeParametre>(mode));
        });
  });
}

}  // namespace

void TInfoParametreServiceInvocable::SerialiserPourTrace(IFormatter& AFormateur,
                                                         TypeClasseFormatSerialisation AFormat) {
  EcrireElementTrace(AFormateur, u"Classe", [&] { AFormateur.EcrireChaine(ClassName()); });
  EcrireElementTrace(AFormateur, u"Nom", [&] { AFormateur.EcrireChaine(FNom); });
  EcrireElementTrace(AFormateur, u"Offset", [&] { AFormateur.EcrireEntier(FOffset); });
  EcrireModesTrace(AFormateur, u"ModesAPriori", FModesAPriori);
  EcrireModesTrace(AFormateur, u"Modes", FModes);
  EcrireElementTrace(AFormateur, u"Serialisateur", [&] {
    if (FSerialisateur) AFormat->Serialiser(FSerialisateur.get(), AFormateur);
  });
  EcrireElementTrace(AFormateur, u"NePasLibererLaValeur",
                     [&] { AFormateur.EcrireBooleen(FNePasLibererLaValeur); });
  EcrireElementTrace(AFormateur, u"PlusieursParametres",
                     [&] { AFormateur.EcrireBooleen(FPlusieursParametres); });
}

int32_t TypeListeInfoParametresServiceInvocable::CreerInfoParametres(int32_t ANombre) {
  const int32_t premier = Nombre();
  FInfoParametres.reserve(FInfoParametres.size() + static_cast<size_t>(ANombre));
  for (int32_t i = 0; i < ANombre; ++i)
    FInfoParametres.emplace_back(CreerPossede<TInfoParametreServiceInvocable>(premier + i));
  return premier;
}

void TypeListeInfoParametresServiceInvocable::Serialiser(
    IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) const {
  AFormateur.EcrireEntier(Nombre());
  for (const auto& info : FInfoParametres) AFormat->SerialiserObjet(info.get(), AFormateur);
}

void TypeListeInfoParametresServiceInvocable::Deserialiser(IFormatter& AFormateur,
                                                           TypeClasseFormatSerialisation AFormat) {
  const int32_t nombre = AFormateur.LireEntier();
  VerifierNombreLu(AFormateur, nombre, kOctetsMinimumParametre);
  Vider();
  CreerInfoParametres(nombre);
  for (const auto& info : FInfoParametres) AFormat->DeserialiserObjet(info.get(), AFormateur);
}

void TypeListeInfoParametresServiceInvocable::SerialiserPourTrace(
    IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) const {
  for (const auto& info : FInfoParametres)
    EcrireElementTrace(AFormateur, u"Parametre",
                       [&] { AFormat->SerialiserObjet(info.get(), AFormateur); });
}

std::vector<int32_t> TypeListeInfoParametresServiceInvocable::GetCheminParametre(
    StringView AChemin) const {
  size_t point = AChemin.find(u'.');
  while (point != StringView::npos && point + 1 < AChemin.size() && AChemin[point + 1] == u'@')
    point = AChemin.find(u'.', point + 1);
  const StringView tete = AChemin.substr(0, point);
  std::vector<int32_t> chemin{-1};
  int resultat = 0;
  for (int32_t i = 0; i < Nombre(); ++i)
    if (!ComparerChainesSansCasse((*this)[i].Nom(), tete, resultat)) {
      chemin[0] = i;
      break;
    }
  if (chemin[0] < 0 || point == StringView::npos) return chemin;
  ISerialisateurParametre* serialisateur = (*this)[chemin[0]].Serialisateur();
  if (IPtr<ISerialisateurAvecSousParametres> avecSous =
          Supports<ISerialisateurAvecSousParametres>(serialisateur)) {
    const std::vector<int32_t> reste =
        avecSous->GetSousParametres().GetCheminParametre(AChemin.substr(point + 1));
    chemin.insert(chemin.end(), reste.begin(), reste.end());
  }
  return chemin;
}

std::vector<TInfoParametreServiceInvocable*>
TypeListeInfoParametresServiceInvocable::GetTabInfoParametresTraverses(
    std::span<const int32_t> AChemin) const {
  std::vector<TInfoParametreServiceInvocable*> traverses;
  const TypeListeInfoParametresServiceInvocable* liste = this;
  for (int32_t indice : AChemin) {
    assert(liste && indice >= 0 && indice < liste->Nombre());
    TInfoParametreServiceInvocable* info = &(*liste)[indice];
    traverses.push_back(info);
    IPtr<ISerialisateurAvecSousParametres> avecSous =
        Supports<ISerialisateurAvecSousParametres>(info->Serialisateur());
    liste = avecSous ? &avecSous->GetSousParametres() : nullptr;
  }
  return traverses;
}

String DifferenceSousParametres(const TypeListeInfoParametresServiceInvocable& ALocale,
                                const TypeListeInfoParametresServiceInvocable& AAutre) {
  if (AAutre.Nombre() != ALocale.Nombre())
    return Format(u"%d sous-paramètres au lieu de %d", {AAutre.Nombre(), ALocale.Nombre()});
  for (int32_t i = 0; i < ALocale.Nombre(); ++i) {
    ISerialisateurParametre* local = ALocale[i].Serialisateur();
    ISerialisateurParametre* autre = AAutre[i].Serialisateur();
    String difference;
    if (!local || !autre)
      difference = local == autre ? String() : String(u"sérialisateur absent");
    else
      difference = local->Difference(*autre);
    if (!difference.empty()) return ALocale[i].Nom() + u" : " + difference;
  }
  return String();
}

void TypeInfoCouplageParametresServiceInvocable::SerialiserTout(IFormatter& AFormateur) const {
  AFormateur.EcrireTableauEntiers(CheminParamUtilisateur);
  AFormateur.EcrireTableauEntiers(CheminParamUtilise);
}

void TypeInfoCouplageParametresServiceInvocable::DeserialiserTout(IFormatter& AFormateur) {
  CheminParamUtilisateur = AFormateur.LireTableauEntiers();
  CheminParamUtilise = AFormateur.LireTableauEntiers();
}

void TypeInfoCouplageParametresServiceInvocable::SerialiserPourTrace(IFormatter& AFormateur) const {
  EcrireElementTrace(AFormateur, u"CheminParamUtilisateur",
                     [&] { AFormateur.EcrireTableauEntiers(CheminParamUtilisateur); });
  EcrireElementTrace(AFormateur, u"CheminParamUtilise",
                     [&] { AFormateur.EcrireTableauEntiers(CheminParamUtilise); });
}

namespace {

// Local descriptions only are coupled: a path that leads nowhere is our bug.
TConteneurParametre* ConteneurDuChemin(std::span<TConteneurParametre* const> AConteneurs,
                                       const std::vector<int32_t>& AChemin) {
  assert(!AChemin.empty() && AChemin[0] >= 0 &&
         static_cast<size_t>(AChemin[0]) < AConteneurs.size());
  TConteneurParametre* conteneur = AConteneurs[static_cast<size_t>(AChemin[0])];
  for (size_t niveau = 1; niveau < AChemin.size(); ++niveau) {
    assert(AChemin[niveau] >= 0 &&
           static_cast<size_t>(AChemin[niveau]) < conteneur->NombreSousConteneurs());
    conteneur = conteneur->GetSousConteneurs(static_cast<size_t>(AChemin[niveau]));
  }
  return conteneur;
}

}  // namespace

void TypeInfoCouplageParametresServiceInvocable::CouplerConteneurs(
    std::span<TConteneurParametre* const> AConteneurs) const {
  ConteneurDuChemin(AConteneurs, CheminParamUtilisateur)
      ->CouplerAvec(ConteneurDuChemin(AConteneurs, CheminParamUtilise));
}
