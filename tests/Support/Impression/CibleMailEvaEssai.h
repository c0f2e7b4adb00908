#pragma once

#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "CommunProduits/Affichage/Impression/CibleRapportMailEva.h"
#include "CommunProduits/Affichage/Impression/ExceptionsImpression.h"
#include "CommunProduits/Affichage/Impression/Rapport.h"

// The postal-mail service's side that the system leaves to the products: a stand-in with scripted
// answers, which records what the target hands it.

// A report whose letters are archived, each recipient's postal fields found in Champs by name (a
// name missing there cannot be read); each archived batch goes to the postal target's
// PreparerEnvoi for Utilisateur.
class TRapportCourrierEssai : public TRapport {
 public:
  bool EstImpressionArchivee() override { return Archivee; }
  TypeDestinataireMaileva GetChampsIndividuMaileva(
      const TypeDestinataireImpressionCourrier& ADestinataire, int32_t) override {
    const auto champs = Champs.find(ADestinataire.FNom);
    if (champs == Champs.end()) throw EExceptionImpression(u"Adresse postale incomplète");
    return champs->second;
  }
  void ArchiverDocuments(TDocumentsArchives& ADocuments) override {
    if (auto* cible = dynamic_cast<TCibleRapportMailEva*>(GetCibleCourante()))
      cible->PreparerEnvoi(Utilisateur, ADocuments);
  }

  bool Archivee = true;
  std::map<String, TypeDestinataireMaileva> Champs;
  String Utilisateur = u"secretariat";
};

class TConnexionMailevaEssai final
    : public TImplemente<TObjetInterfacable, IConnexionServiceMaileva> {
 public:
  TConnexionMailevaEssai() : TImplemente(true) {}
  bool Refuse() override { return Refus; }
  bool Refus = false;
};

// Letters "PLI-<last name>" numbered from 1, named NomDonne; the sending answers EnvoiReussi.
class TCibleMailEvaEssai : public TCibleRapportMailEva {
 public:
  explicit TCibleMailEvaEssai(TRapport& ARapport) : TCibleRapportMailEva(ARapport) {}

  TOptionsCiblePDF& OptionsPDF() const override { return FOptionsPDF; }
  void IdentifiantLettre(String& AIdentifiant, const TFluxMemoire&,
                         const TypeDestinataireMaileva& AChamps) override {
    AIdentifiant = u"PLI-" + AChamps.Nom;
  }
  void SignalerRefus(StringView AIdentifiant, int32_t ACode) override {
    Refus.emplace_back(String(AIdentifiant), ACode);
  }
  void TransmettreEnveloppes(const TEnveloppes& AEnveloppes) override { Enveloppes = AEnveloppes; }
  bool EnvoyerCourriers() override {
    ++Envois;
    return EnvoiReussi;
  }
  uint32_t NumeroLettre(const TFluxMemoire&) override { return ++DernierNumero; }
  void NomLettre(String& ANom, const TFluxMemoire&) override { ANom = NomDonne; }
  void ConnexionService(IPtr<IConnexionServiceMaileva>& AConnexion) override {
    AConnexion = Connexion;
  }
  void DestinatairesDejaEnvoyes(
      std::vector<TypeDestinataireImpressionCourrier>& ADestinataires) override {
    ADestinataires = DejaEnvoyes;
  }
  void EnvoyerDocuments(IProgression*) override {}

  // The six option fields as the concrete target sets them.
  void Regler(bool AEnCouleur, bool ARectoVerso,
              TypeAffranchissementMailevaMorvane AAffranchissement) {
    FEnCouleur = AEnCouleur;
    FRectoVerso = ARectoVerso;
    FPND = true;
    FAffranchissement = AAffranchissement;
    FAjusterAffranchissement = true;
  }

  IPtr<TConnexionMailevaEssai> Connexion = CreerReference<TConnexionMailevaEssai>();
  std::vector<TypeDestinataireImpressionCourrier> DejaEnvoyes;
  String NomDonne;
  bool EnvoiReussi = true;

  std::vector<std::pair<String, int32_t>> Refus;
  TEnveloppes Enveloppes;
  int32_t Envois = 0;
  uint32_t DernierNumero = 0;

 private:
  mutable TOptionsCiblePDF FOptionsPDF;
};
