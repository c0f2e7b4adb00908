#pragma once

#include <set>
#include <vector>

#include "CommunProduits/Serialisation/BinaryFormatter.h"
#include "relay/base/Fichier/InfosNetBase.h"

// A data item whose payload is bytes: written as they are, read back by reading ALire bytes (all
// of the section by default), so that a test can make it read short or long.
class TNetDonneeEssai : public TImplemente<TObjetInterfacable, INetDonnee> {
 public:
  KZ_CLASSE(TNetDonneeEssai, TObjetInterfacable)

  TNetDonneeEssai(String ANom, TBytes AContenu)
      : TImplemente(true), Nom(std::move(ANom)), Contenu(std::move(AContenu)) {}

  String Nom;
  TBytes Contenu;
  bool Ignoree = false;
  int64_t ALire = -1;  // bytes the next read takes, -1: all of the section
  bool Lue = false;

  String GetNomDonnee() override { return Nom; }
  String GetNomDeLaClasse() override { return u"TNetDonneeEssai"; }
  bool EstIgnoree() override { return Ignoree; }
  void Serialiser(IBinaryFormatter& AFormateur) override {
    AFormateur.EcrireTampon(Contenu.data(), Contenu.size());
  }
  void Deserialiser(IBinaryFormatter& AFormateur) override {
    const uint64_t taille =
        ALire < 0 ? AFormateur.GetFlux().OctetsRestants() : static_cast<uint64_t>(ALire);
    Contenu.assign(taille, 0);
    AFormateur.LireTampon(Contenu.data(), Contenu.size());
    Lue = true;
  }
};

// A database as the file layer sees it, its values set by the test. Its base parameters are
// bytes, read back into Parametres at its current size, as a reader of a fixed layout would.
class TInfosNetBaseEssai : public TImplemente<TObjetInterfacable, IInfosNetBase> {
 public:
  KZ_CLASSE(TInfosNetBaseEssai, TObjetInterfacable)

  TInfosNetBaseEssai() : TImplemente(true) {}

  TypeVersion Version{14};
  TypeVersion Programme{14};
  bool CommandesSurConversion = false;
  TypeProduitMorvane Produit = TypeProduitMorvane::PKW_QOV;
  uint8_t Genre = kGenreApplicationClient;
  TypePaysDistribution Pays = TypePaysDistribution::FRANCE;
  String Identifiant;
  uint32_t Flags = 0;
  int32_t Preparations = 0;
  std::vector<int32_t> EtatsEntres;
  std::set<int32_t> EtatsPresents;  // the state set, as EstDansEtat answers
  uint32_t Options = 0;
  bool AvecCorrection = false;
  IPtr<IGestionSecretChiffrementSymetrique> Gestion;
  std::vector<IPtr<TNetDonneeEssai>> Donnees;
  std::vector<IPtr<INetDonnee>> Tables;  // other data items, written after Donnees
  TBytes Parametres;
  int32_t FinsLectureParametres = 0;
  std::vector<bool> FormateursTenus;  // one per hold: true for a formatter, false for its release

  TypeVersion GetVersion() override { return Version; }
  TypeVersion VersionProgramme() override { return Programme; }
  bool AccepteCommandesSurConversion() override { return CommandesSurConversion; }
  void AffecterVersion(const TypeVersion& AVersion) override { Version = AVersion; }
  TypeProduitMorvane GetProduit() override { return Produit; }
  void SetProduit(TypeProduitMorvane AProduit) override { Produit = AProduit; }
  uint8_t GetGenreApplication() override { return Genre; }
  TypePaysDistribution GetPays() override { return Pays; }
  void SetPays(TypePaysDistribution APays) override { Pays = APays; }
  String GetIdentifiant() override { return Identifiant; }
  void SetIdentifiant(const String& AIdentifiant) override { Identifiant = AIdentifiant; }
  uint32_t GetFlags() override { return Flags; }
  void SetFlags(uint32_t AFlags) override { Flags = AFlags; }
  void EntrerEtat(int32_t AEtat) override { EtatsEntres.push_back(AEtat); }
  bool EstDansEtat(int32_t AEtat) override { return EtatsPresents.contains(AEtat); }
  uint32_t GetOptions() override { return Options; }
  bool LectureAvecCorrection() override { return AvecCorrection; }
  void PreparerContenu() override { ++Preparations; }
  IPtr<IGestionSecretChiffrementSymetrique> GetGestionSecret() override { return Gestion; }
  void SetGestionSecret(IPtr<IGestionSecretChiffrementSymetrique> AGestion) override {
    Gestion = std::move(AGestion);
  }
  int32_t NombreNetDonnees() override {
    return static_cast<int32_t>(Donnees.size() + Tables.size());
  }
  IPtr<INetDonnee> GetNetDonnee(int32_t AIndex) override {
    const auto index = static_cast<size_t>(AIndex);
    if (index < Donnees.size()) return Donnees[index];
    return Tables.at(index - Donnees.size());
  }
  IPtr<INetDonnee> NetDonneeParNom(StringView ANom) override {
    for (const auto& donnee : Donnees)
      if (donnee->Nom == ANom) return donnee;
    for (const auto& table : Tables)
      if (table->GetNomDonnee() == ANom) return table;
    return nullptr;
  }
  void EcrireParametres(IBinaryFormatter& AFormateur) override {
    AFormateur.EcrireTampon(Parametres.data(), Parametres.size());
  }
  void LireParametres(IBinaryFormatter& AFormateur) override {
    AFormateur.LireTampon(Parametres.data(), Parametres.size());
  }
  void FinLectureParametres() override { ++FinsLectureParametres; }
  void TenirFormateurLecture(TNetFormatter* AFormateur) override {
    FormateursTenus.push_back(AFormateur != nullptr);
  }
};
