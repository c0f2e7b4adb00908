#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "CommunProduits/Affichage/Listes/InterfaceurListe.h"
#include "CommunProduits/Objets/Modele/ObjetInterfacable.h"

// A list adapter over articles held in memory, for the lists' tests: a tree of article numbers
// (children in insertion order), a display order the test sets, the handlers and interfaces a
// list registers, and the four kinds of change announced as an Xi-table adapter does. Its
// destruction calls the destruction handler first. No Xi table: GetOrdreAffichage is null.
class TInterfaceurMemoire final : public TImplemente<TObjetInterfacable, IInterfaceurListe> {
 public:
  TInterfaceurMemoire() : TImplemente(true) {}
  ~TInterfaceurMemoire() override;

  // The new article's number; 0 for a top-level one. Announced as kind 0.
  uint32_t Ajouter(uint32_t APere = 0);
  void Modifier(uint32_t ANumero);
  // The articles and their descendants, announced as kind 2.
  void Supprimer(const std::vector<uint32_t>& ANumeros);
  void Vider();
  // Data row r (from 1) shows AOrdre[r - 1].
  void SetAffichage(std::vector<uint32_t> AOrdre) { FAffichage = std::move(AOrdre); }

  void GetSensTris(int8_t& ASens1, int8_t& ASens2) override;
  void SetSensTris(int8_t ASens1, int8_t ASens2) override;
  void GetColonnesTris(int32_t& AColonne1, int32_t& AColonne2) override;
  void SetColonnesTris(int32_t AColonne1, int32_t AColonne2) override;
  bool GetInfosCumul(uint32_t ANumero, TypeInfoCumul& AInfosCumul) override;
  bool DeployerArticle(uint32_t ANumero, bool ADeployer, bool& ASelectionDonnee,
                       std::vector<uint32_t>& ARangsSelection) override;
  bool DeployerNumeros(const std::vector<uint32_t>& ANumeros, bool ADeployer,
                       bool& ASelectionDonnee, std::vector<uint32_t>& ARangsSelection) override;
  bool DeployerTout(bool ADeployer, bool& ASelectionDonnee,
                    std::vector<uint32_t>& ARangsSelection) override;
  bool EstToutDeploye() override;
  void GetFils(std::vector<uint32_t>& ANumeros, uint32_t ANumero, bool ADirectsSeulement,
               bool ATrier) override;
  uint32_t GetPere(uint32_t ANumero) override;
  bool AFils(uint32_t ANumero) override;
  bool ArticleExiste(uint32_t ANumero) override { return FArticles.contains(ANumero); }
  TIndexComparaison_* GetOrdreAffichage() override { return nullptr; }
  void SetOrdreAffichage(TIndexComparaison_*) override {}
  bool GetArborescent() override { return FArborescent; }
  void SetArborescent(bool AArborescent) override { FArborescent = AArborescent; }
  TSurModificationListe GetSurModification() override { return FSurModification; }
  void SetSurModification(TSurModificationListe AGestionnaire) override;
  TSurDestructionInterfaceur GetSurDestruction() override { return FSurDestruction; }
  void SetSurDestruction(TSurDestructionInterfaceur AGestionnaire) override;
  TSurListeColonnes GetSurListeColonnes() override { return FSurListeColonnes; }
  void SetSurListeColonnes(TSurListeColonnes AGestionnaire) override;
  IPtr<IDrawControlManager> GetDrawControlManager() override { return FDrawControlManager; }
  void SetDrawControlManager(const IPtr<IDrawControlManager>& AManager) override;
  void RemplacerSelection(const std::vector<uint32_t>& ARangs) override;
  void AjouterSelection(uint32_t ARang) override;
  void RetirerSelection(uint32_t ARang) override;
  void ReappliquerSelection() override;
  IPtr<ISelectionManagerListe> GetSelectionManager() override { return FSelectionManager; }
  void SetSelectionManager(const IPtr<ISelectionManagerListe>& AManager) override;
  bool AvecSelectionParReference() override { return true; }
  String GetNomClasse() override { return u"TInterfaceurMemoire"; }

 private:
  struct TArticle {
    uint32_t Pere = 0;
    std::vector<uint32_t> Fils;
    bool Deploye = false;
  };
  void Annoncer(const std::vector<uint32_t>& ANumeros, int32_t AKind);
  void Descendants(uint32_t ANumero, std::vector<uint32_t>& ANumeros) const;
  uint32_t ArticleAuRang(uint32_t ARang) const;
  uint32_t RangDe(uint32_t ANumero) const;

  std::map<uint32_t, TArticle> FArticles;
  uint32_t FDernier = 0;
  std::vector<uint32_t> FAffichage;
  std::vector<uint32_t> FSelection;
  int8_t FSens1 = 1, FSens2 = 1;
  int32_t FColonne1 = -1, FColonne2 = -1;
  bool FArborescent = false;
  TSurModificationListe FSurModification;
  TSurDestructionInterfaceur FSurDestruction;
  TSurListeColonnes FSurListeColonnes;
  IPtr<IDrawControlManager> FDrawControlManager;
  IPtr<ISelectionManagerListe> FSelectionManager;
};
