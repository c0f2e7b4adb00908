#include "CommunProduits/Serialisation/Descriptions/SerialisateurRecord.h"

#include <cassert>

TSerialisateurParametreRecord::TSerialisateurParametreRecord(const TOperationsValeur& AOperations)
    : TImplemente(TCreationVirtuelle{true}) {
  SetOperations(AOperations);
}

void TSerialisateurParametreRecord::AjouterChamp(String ANom,
                                                 IPtr<ISerialisateurParametre> ASerialisateur,
                                                 TypeAccesseurChamp AAccesseur) {
  TInfoParametreServiceInvocable& champ = FInfoChamps[CreerInfoChamps(1)];
  champ.SetNom(std::move(ANom));
  champ.SetSerialisateur(std::move(ASerialisateur));
  FAccesseurs.push_back(AAccesseur);
}

void TSerialisateurParametreRecord::CalculerDisposition() {
  // Sizes from a peer may be anything: the sums wrap instead of overflowing.
  uint32_t taille = 0;
  int32_t alignement = 0;
  for (int32_t i = 0; i < FInfoChamps.Nombre(); ++i) {
    TInfoParametreServiceInvocable& champ = FInfoChamps[i];
    if (!FCompacte) {
      taille = static_cast<uint32_t>(
          ArrondirAuMultiple(static_cast<int32_t>(taille), champ.Alignement()));
      if (champ.Alignement() > alignement) alignement = champ.Alignement();
    }
    champ.SetOffset(static_cast<int32_t>(taille));
    taille += static_cast<uint32_t>(champ.Taille());
  }
  if (FCompacte) alignement = 1;
  FTaille = ArrondirAuMultiple(static_cast<int32_t>(taille), alignement);
  FAlignement = alignement < 1 ? 1 : alignement;
}

bool TSerialisateurParametreRecord::EstGere() {
  for (int32_t i = 0; i < FInfoChamps.Nombre(); ++i)
    if (FInfoChamps[i].EstGere()) return true;
  return false;
}

TConteneurParametre* TSerialisateurParametreRecord::CreerConteneur(StringView ANom) {
  TConteneurParametre* conteneur = TSerialisateurParametre::CreerConteneur(ANom);
  conteneur->SetNombreSousConteneurs(static_cast<size_t>(FInfoChamps.Nombre()));
  try {
    for (int32_t i = 0; i < FInfoChamps.Nombre(); ++i)
      conteneur->SetSousConteneurs(static_cast<size_t>(i), FInfoChamps[i].CreerConteneur());
  } catch (...) {
    LibererConteneur(conteneur, true);
    throw;
  }
  return conteneur;
}

void TSerialisateurParametreRecord::LibererConteneur(TConteneurParametre* AConteneur,
                                                     bool ALiberer) {
  for (int32_t i = 0; i < FInfoChamps.Nombre(); ++i)
    if (TConteneurParametre* sous = AConteneur->GetSousConteneurs(static_cast<size_t>(i)))
      FInfoChamps[i].LibererConteneur(sous, ALiberer);
  TSerialisateurParametre::LibererConteneur(AConteneur, ALiberer);
}

template <class F>
void TSerialisateurParametreRecord::PourChaqueChamp(TConteneurParametre& AConteneur, F&& AAction) {
  assert(FAccesseurs.size() == static_cast<size_t>(FInfoChamps.Nombre()) &&
         "a serialiser read from a peer only describes");
  for (int32_t i = 0; i < FInfoChamps.Nombre(); ++i) {
    TConteneurParametre& sous = *AConteneur.GetSousConteneurs(static_cast<size_t>(i));
    // The field's sub-container refers to the field instead of copying it: same bytes.
    TReferenceTemporaire reference(sous,
                                   FAccesseurs[static_cast<size_t>(i)](AConteneur.AdresseValeur()));
    AAction(FInfoChamps[i], sous);
  }
}

void TSerialisateurParametreRecord::Serialiser(TConteneurParametre& AConteneur,
                                               IFormatter& AFormateur,
                                               TypeClasseFormatSerialisation AFormat,
                                               bool AEnPlace) {
  PourChaqueChamp(AConteneur,
                  [&](TInfoParametreServiceInvocable& AChamp, TConteneurParametre& ASous) {
                    AChamp.Serialiser(ASous, AFormateur, AFormat, AEnPlace);
                  });
}

void TSerialisateurParametreRecord::Deserialiser(TConteneurParametre& AConteneur,
                                                 IFormatter& AFormateur,
                                                 TypeClasseFormatSerialisation AFormat,
                                                 bool AEnPlace) {
  PourChaqueChamp(AConteneur,
                  [&](TInfoParametreServiceInvocable& AChamp, TConteneurParametre& ASous) {
                    AChamp.Deserialiser(ASous, AFormateur, AFormat, AEnPlace);
                  });
}

uint64_t TSerialisateurParametreRecord::TailleMinimaleForme(bool AEnPlace) {
  uint64_t somme = 0;
  for (int32_t i = 0; i < FInfoChamps.Nombre(); ++i)
    if (ISerialisateurParametre* serialisateur = FInfoChamps[i].Serialisateur())
      somme += serialisateur->TailleMinimaleForme(AEnPlace);
  return somme < 1 ? 1 : somme;
}

String TSerialisateurParametreRecord::Difference(ISerialisateurParametre& AAutre) {
  String difference = TSerialisateurParametre::Difference(AAutre);
  if (!difference.empty()) return difference;
  auto& autre = static_cast<TSerialisateurParametreRecord&>(AAutre);
  if (autre.FCompacte != FCompacte) return u"Compacte différent";
  return DifferenceSousParametres(FInfoChamps, autre.FInfoChamps);
}

void TSerialisateurParametreRecord::Serialiser(IFormatter& AFormateur,
                                               TypeClasseFormatSerialisation AFormat) {
  TSerialisateurParametre::Serialiser(AFormateur, AFormat);
  AFormateur.EcrireBooleen(FCompacte);
  FInfoChamps.Serialiser(AFormateur, AFormat);
}

void TSerialisateurParametreRecord::Deserialiser(IFormatter& AFormateur,
                                                 TypeClasseFormatSerialisation AFormat) {
  TSerialisateurParametre::Deserialiser(AFormateur, AFormat);
  FCompacte = AFormateur.LireBooleen();
  FInfoChamps.Deserialiser(AFormateur, AFormat);
  FAccesseurs.clear();
  CalculerDisposition();
}

void TSerialisateurParametreRecord::SerialiserV1(IFormatter& AFormateur,
                                                 TypeClasseFormatSerialisation AFormat) {
  (void)AFormat;
  AFormateur.EcrireEntier(FTaille);
  FInfoChamps.Serialiser(AFormateur, TFSSerialisationGeneriqueV1SousParametre::Classe());
}

void TSerialisateurParametreRecord::DeserialiserV1(IFormatter& AFormateur,
                                                   TypeClasseFormatSerialisation AFormat) {
  (void)AFormat;
  AFormateur.LireEntier();
  FCompacte = false;
  FInfoChamps.Deserialiser(AFormateur, TFSSerialisationGeneriqueV1SousParametre::Classe());
  FAccesseurs.clear();
  CalculerDisposition();
}

void TSerialisateurParametreRecord::SerialiserPourTrace(IFormatter& AFormateur,
                                                        TypeClasseFormatSerialisation AFormat) {
  TSerialisateurParametre::SerialiserPourTrace(AFormateur, AFormat);
  EcrireElementTrace(AFormateur, u"Taille", [&] { AFormateur.EcrireEntier(FTaille); });
  EcrireElementTrace(AFormateur, u"InfoChamps",
                     [&] { FInfoChamps.SerialiserPourTrace(AFormateur, AFormat); });
}
