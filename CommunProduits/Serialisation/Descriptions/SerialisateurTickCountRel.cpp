#include "CommunProduits/Serialisation/Descriptions/SerialisateurTickCountRel.h"

#include "CommunProduits/Base/ArithmetiqueSaturee.h"
#include "CommunProduits/Base/Format.h"
#include "CommunProduits/Objets/Temps/Horodatage.h"

TSerialisateurParametreTickCountRel::TSerialisateurParametreTickCountRel(
    TypeGenreConversionTickCountRel AGenre, int64_t APrecision)
    : TSerialisateurParametreRaw(8, -1, KOperationsValeur<int64_t>),
      FGenre(AGenre),
      FPrecision(APrecision) {}

int64_t TSerialisateurParametreTickCountRel::Arrondir(int64_t AValeur, int64_t APrecision) {
  if (APrecision == 0) return AValeur;
  // |p| as unsigned, so that the lowest int64 has one.
  const uint64_t pas =
      APrecision < 0 ? 0 - static_cast<uint64_t>(APrecision) : static_cast<uint64_t>(APrecision);
  const uint64_t magnitude =
      AValeur < 0 ? 0 - static_cast<uint64_t>(AValeur) : static_cast<uint64_t>(AValeur);
  const uint64_t reste = magnitude % pas;
  const uint64_t bas = magnitude - reste;
  // Halves go away from zero; a multiple beyond the range saturates.
  const bool versLeHaut = reste >= pas - reste;
  const uint64_t limite = AValeur < 0 ? uint64_t(1) << 63 : (uint64_t(1) << 63) - 1;
  uint64_t arrondi = bas;
  if (versLeHaut) arrondi = bas > limite - pas ? limite : bas + pas;
  return AValeur < 0 ? static_cast<int64_t>(0 - arrondi) : static_cast<int64_t>(arrondi);
}

void TSerialisateurParametreTickCountRel::Serialiser(TConteneurParametre& AConteneur,
                                                     IFormatter& AFormateur,
                                                     TypeClasseFormatSerialisation AFormat,
                                                     bool AEnPlace) {
  (void)AFormat;
  (void)AEnPlace;
  const int64_t tick = *static_cast<const int64_t*>(AConteneur.AdresseValeur());
  int64_t valeur = 0;
  if (FGenre == gctTickCountAbsolu)
    valeur = TickEnUTCMs(tick);
  else if (FGenre == gctRelatifAMaintenant)
    valeur = SoustraireSature(tick, MaintenantTick());
  AFormateur.EcrireEntier64(valeur);
}

void TSerialisateurParametreTickCountRel::Deserialiser(TConteneurParametre& AConteneur,
                                                       IFormatter& AFormateur,
                                                       TypeClasseFormatSerialisation AFormat,
                                                       bool AEnPlace) {
  (void)AFormat;
  (void)AEnPlace;
  const int64_t lu = AFormateur.LireEntier64();
  int64_t tick = 0;
  if (FGenre == gctTickCountAbsolu)
    tick = UTCMsEnTick(lu);
  else if (FGenre == gctRelatifAMaintenant)
    tick = AjouterSature(lu, MaintenantTick());
  *static_cast<int64_t*>(AConteneur.AdresseValeur()) = Arrondir(tick, FPrecision);
}

String TSerialisateurParametreTickCountRel::Difference(ISerialisateurParametre& AAutre) {
  String difference = TSerialisateurParametreRaw::Difference(AAutre);
  if (!difference.empty()) return difference;
  const auto& autre = static_cast<TSerialisateurParametreTickCountRel&>(AAutre);
  if (autre.FGenre != FGenre || autre.FPrecision != FPrecision)
    return Format(u"Genre %d, Precision %d au lieu de %d, %d",
                  {int32_t(autre.FGenre), autre.FPrecision, int32_t(FGenre), FPrecision});
  return String();
}

void TSerialisateurParametreTickCountRel::Serialiser(IFormatter& AFormateur,
                                                     TypeClasseFormatSerialisation AFormat) {
  TSerialisateurParametreRaw::Serialiser(AFormateur, AFormat);
  AFormateur.GetMethodesParametrees().Ecrire(FGenre);
  AFormateur.EcrireEntier64(FPrecision);
}

void TSerialisateurParametreTickCountRel::Deserialiser(IFormatter& AFormateur,
                                                       TypeClasseFormatSerialisation AFormat) {
  TSerialisateurParametreRaw::Deserialiser(AFormateur, AFormat);
  FGenre = AFormateur.GetMethodesParametrees().Lire<TypeGenreConversionTickCountRel>();
  FPrecision = AFormateur.LireEntier64();
}

void TSerialisateurParametreTickCountRel::SerialiserPourTrace(
    IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) {
  TSerialisateurParametreRaw::SerialiserPourTrace(AFormateur, AFormat);
  EcrireElementTrace(AFormateur, u"Genre",
                     [&] { AFormateur.GetMethodesParametrees().Ecrire(FGenre); });
  EcrireElementTrace(AFormateur, u"Precision", [&] { AFormateur.EcrireEntier64(FPrecision); });
}
