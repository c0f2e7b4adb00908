#include "CommunProduits/Serialisation/Descriptions/InfoMethode.h"

#include <cassert>

namespace {

constexpr TypeModesParametre kEntrant{mpEntrant};
constexpr TypeModesParametre kEntrantParReference{mpEntrant, mpParReference};

TypeModesParametre ModesEnVigueur(const TInfoParametreServiceInvocable& AParametre) {
  const TypeModesParametre aPriori = AParametre.ModesAPriori();
  const bool petit = AParametre.Taille() < 8;
  if (aPriori == kEntrant)
    return petit && !AParametre.PassableEnRegistre() ? kEntrantParReference : kEntrant;
  if (aPriori == TypeModesParametre{mpEntrant, mpRegles32En64})
    return petit && !AParametre.PassableEnRegistre32() ? kEntrantParReference : kEntrant;
  if (aPriori == kEntrantParReference)
    return AParametre.PassableEnRegistre() ? kEntrant : kEntrantParReference;
  if (aPriori == TypeModesParametre{mpEntrant, mpParReference, mpRegles32En64})
    return AParametre.PassableEnRegistre32() ? kEntrant : kEntrantParReference;
  TypeModesParametre modes = aPriori;
  modes.Exclure(mpRegles32En64);
  return modes;
}

// Sizes from a peer may be anything: the sums wrap instead of overflowing.
int32_t Ajouter(int32_t A, int32_t B) {
  return static_cast<int32_t>(static_cast<uint32_t>(A) + static_cast<uint32_t>(B));
}

}  // namespace

void TInfoMethodeServiceInvocable::CalculerDisposition() {
  const int32_t nombre = NombreParametres();
  for (int32_t i = 0; i < nombre; ++i) GetParametre(i).SetModes(ModesEnVigueur(GetParametre(i)));

  FOffsetInterface = 24;
  FTaillePile = 8;
  auto placer = [this](TInfoParametreServiceInvocable& AParametre) {
    AParametre.SetOffset(Ajouter(FTaillePile, 24));
    FTaillePile = Ajouter(
        FTaillePile, AParametre.Modes().Contient(mpParReference) ? 8 : AParametre.TailleSurPile());
  };
  int32_t premier = 0;
  if (FAvecValeurRetour && nombre > 0) {
    TInfoParametreServiceInvocable& resultat = GetParametre(0);
    if (resultat.RetourneEnRegistre()) {
      resultat.SetOffset(0);
      if (resultat.Modes() == TypeModesParametre{mpSortant, mpParReference})
        resultat.SetModes({mpSortant});
    } else {
      placer(resultat);
    }
    premier = 1;
  }
  for (int32_t i = premier; i < nombre; ++i) placer(GetParametre(i));
  FTaillePile = FTaillePile < 32 ? 32 : ArrondirAuMultiple(FTaillePile, 16);

  FMasqueSse = 0;
  uint32_t bit = 2;
  for (int32_t i = RetourneEnRegistre() ? 1 : 0; i < nombre && bit <= 8; ++i) {
    const TInfoParametreServiceInvocable& parametre = GetParametre(i);
    if (parametre.EstFlottant()) FMasqueSse = static_cast<uint8_t>(FMasqueSse | bit);
    const int32_t registres = parametre.NombreRegistres();
    bit = registres >= 4 ? 16 : registres <= 0 ? bit : bit << registres;
  }
}

TInfoParametreServiceInvocable& TInfoMethodeServiceInvocable::GetInfoParametreParChemin(
    StringView AChemin) const {
  const std::vector<int32_t> chemin = FParametres.GetCheminParametre(AChemin);
  for ([[maybe_unused]] int32_t indice : chemin) assert(indice >= 0 && "the path names no parameter");
  return *FParametres.GetTabInfoParametresTraverses(chemin).back();
}

void TInfoMethodeServiceInvocable::Serialiser(IFormatter& AFormateur,
                                              TypeClasseFormatSerialisation AFormat) {
  AFormateur.EcrireChaine(FNom);
  AFormateur.EcrireBooleen(FAvecValeurRetour);
  AFormateur.EcrireEntier(FAutorisationsSpeciales);
  FParametres.Serialiser(AFormateur, AFormat);
  AFormateur.EcrireEntier(static_cast<int32_t>(FInfoCouplages.size()));
  for (const auto& couplage : FInfoCouplages) couplage.SerialiserTout(AFormateur);
}

void TInfoMethodeServiceInvocable::Deserialiser(IFormatter& AFormateur,
                                                TypeClasseFormatSerialisation AFormat) {
  FNom = AFormateur.LireChaine();
  FAvecValeurRetour = AFormateur.LireBooleen();
  FAutorisationsSpeciales = AFormateur.LireEntier();
  FParametres.Deserialiser(AFormateur, AFormat);
  CalculerDisposition();
  const int32_t nombre = AFormateur.LireEntier();
  VerifierNombreLu(AFormateur, nombre, kOctetsMinimumCouplage);
  FInfoCouplages.assign(static_cast<size_t>(nombre), {});
  for (auto& couplage : FInfoCouplages) couplage.DeserialiserTout(AFormateur);
}

void TInfoMethodeServiceInvocable::SerialiserV1(IFormatter& AFormateur,
                                                TypeClasseFormatSerialisation AFormat) {
  AFormateur.EcrireChaine(FNom);
  AFormateur.EcrireEntier(FTaillePile);
  AFormateur.EcrireBooleen(RetourneEnRegistre());
  AFormateur.EcrireEntier(FAutorisationsSpeciales);
  AFormateur.EcrireEntier(FOffsetInterface == 0 ? 0 : FOffsetInterface - 8);
  FParametres.Serialiser(AFormateur, AFormat);
}

void TInfoMethodeServiceInvocable::DeserialiserV1(IFormatter& AFormateur,
                                                  TypeClasseFormatSerialisation AFormat) {
  FNom = AFormateur.LireChaine();
  AFormateur.LireEntier();
  AFormateur.LireBooleen();
  FAutorisationsSpeciales = AFormateur.LireEntier();
  AFormateur.LireEntier();
  FParametres.Deserialiser(AFormateur, AFormat);
  FAvecValeurRetour = NombreParametres() > 0 && GetParametre(0).Nom() == u"Result";
  CalculerDisposition();
}

void TInfoMethodeServiceInvocable::SerialiserPourTrace(IFormatter& AFormateur,
                                                       TypeClasseFormatSerialisation AFormat) {
  EcrireElementTrace(AFormateur, u"Classe", [&] { AFormateur.EcrireChaine(ClassName()); });
  EcrireElementTrace(AFormateur, u"Nom", [&] { AFormateur.EcrireChaine(FNom); });
  EcrireElementTrace(AFormateur, u"AvecValeurRetour",
                     [&] { AFormateur.EcrireBooleen(FAvecValeurRetour); });
  EcrireElementTrace(AFormateur, u"TaillePile", [&] { AFormateur.EcrireEntier(FTaillePile); });
  EcrireElementTrace(AFormateur, u"AutorisationsSpeciales",
                     [&] { AFormateur.EcrireEntier(FAutorisationsSpeciales); });
  EcrireElementTrace(AFormateur, u"OffsetInterface",
                     [&] { AFormateur.EcrireEntier(FOffsetInterface); });
  EcrireElementTrace(AFormateur, u"MasqueSse", [&] { AFormateur.EcrireNaturel8(FMasqueSse); });
  EcrireElementTrace(AFormateur, u"Parametres",
                     [&] { FParametres.SerialiserPourTrace(AFormateur, AFormat); });
  EcrireElementTrace(AFormateur, u"InfoCouplages", [&] {
    for (const auto& couplage : FInfoCouplages)
      EcrireElementTrace(AFormateur, u"InfoCouplage",
                         [&] { couplage.SerialiserPourTrace(AFormateur); });
  });
}
