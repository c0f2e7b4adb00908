#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "CommunProduits/Affichage/Listes/ArbreListe.h"
#include "CommunProduits/Affichage/Listes/XiTableAffListe.h"

// The data of a tree shown in a list: each node an article of TypeTreeNode records, the tree kept
// in the records themselves (the parent's number, the ordered children's numbers), the root a
// record of the table's own (number 0). One refresh derives what the list shows from that
// structure (preorder rank in ChampTri, Level, Visible) and applies the check rules of the nodes.
//
// Records are copies: an operation that calls out (a question, the check event, a nested check)
// reads again the records it writes afterwards. A node's HtmlDocument goes with its record:
// writing another document, or none, releases the stored one; deleting the node or emptying the
// tree releases it. Main thread.

// May the node be deployed, collapsed; AAccepter starts true.
using TSurQuestionNoeud =
    TDelegue<void(TObject* ASender, uint32_t ANumero, const TypeTreeNode& ANoeud, bool& AAccepter)>;
// The node's Checked was just written; ANoeud is a copy of the written record.
using TSurCocheNoeud = TDelegue<void(TObject* ASender, uint32_t ANumero, TypeTreeNode& ANoeud,
                                     TypeCheckContext AContexte)>;
// May these nodes (the given ones and their descendants, ascending) be deleted.
using TSurSuppressionNoeuds =
    TDelegue<void(TObject* ASender, const std::vector<uint32_t>& ANumeros, bool& AAccepter)>;

// What a refresh recomputes; any combination.
enum TypeRafraichissementArbre : uint8_t {
  raOrdreNiveaux = 1,  // ChampTri, Level and the maxima
  raVisibles = 2,      // Visible, hence the display rows
  raCoches = 4         // every node's check rules again, as constraints
};
inline constexpr uint8_t KRafraichissementComplet = raOrdreNiveaux | raVisibles | raCoches;

class TTableAffTreeList : public TImplemente<TXiTableAffListe<TypeTreeNode>, ITreeTabAffList> {
 public:
  KZ_CLASSE(TTableAffTreeList, TXiTableAffListe<TypeTreeNode>)
  TTableAffTreeList();

  // Unassigned questions answer yes.
  TSurQuestionNoeud SurDeploiement;
  TSurQuestionNoeud SurRepli;
  TSurCocheNoeud SurCoche;
  // May a deployed node that has just lost its last child be collapsed.
  TSurQuestionNoeud SurRepliNoeudVide;
  TSurSuppressionNoeuds SurSuppression;
  // At the end of every refresh.
  std::function<void()> SurChangement;

  // Nothing while a batch is open.
  void Rafraichir(uint8_t ARafraichissement);
  // The nodes with children from the last top-level node down its last children.
  const TypeListe<uint32_t>& GetCheminDernierFils() const { return FCheminDernierFils; }
  // Kept by the ordering refresh: the most left images of a node, the deepest level (at least 1).
  int32_t GetMaxImagesGauche() const { return FMaxImagesGauche; }
  int32_t GetMaxNiveau() const { return FMaxNiveau; }

  // ITreeTabAffList
  uint32_t AjouterNoeud(uint32_t APere, int32_t APosition, const TypeTreeNode& ANoeud) override;
  // The same with the record moved into the table, as a tree built from the top needs: no copy
  // of its texts and lists. ANoeud is left valid but unspecified.
  uint32_t AjouterNoeud(uint32_t APere, int32_t APosition, TypeTreeNode&& ANoeud);
  uint32_t InsererNoeud(uint32_t AReference, int32_t APosition,
                        const TypeTreeNode& ANoeud) override;
  uint32_t GetNumeroDuRang(int32_t ARang) override {
    return TXiTableAffListe_::GetNumeroDuRang(ARang);
  }
  int32_t RangDansTriCourant(uint32_t ANumero) override {
    return TXiTableAffListe_::RangDansTriCourant(ANumero);
  }
  void TrierFils(uint32_t ANumero, bool ANotifier) override;
  // -1 for a top-level node, as for an absent one.
  int32_t GetIndexDansPere(uint32_t ANumero) override;
  int32_t GetNombreFils(uint32_t ANumero) override;
  // 1 plus the existing ancestors: 2 for a top-level node, 1 for an absent one.
  int32_t GetProfondeur(uint32_t ANumero) override;
  uint32_t GetPremierFils(uint32_t ANumero) override;
  uint32_t GetDernierFils(uint32_t ANumero) override;
  uint32_t GetDernierNoeud() override;
  uint32_t GetFrereSuivant(uint32_t ANumero) override;
  uint32_t GetFrerePrecedent(uint32_t ANumero) override;
  int32_t GetNombreNoeuds() override { return NombreArticles(); }
  int32_t GetNombreLignes() override { return TXiTableAffListe_::GetNombreLignes(); }
  uint32_t GetPremierNoeud() override;
  bool EstEnMiseAJour() override { return FMiseAJour; }
  std::vector<uint32_t> GetNumerosNoeuds() override { return TCustomXi::GetNumerosArticles(); }
  uint32_t GetNumeroPere(uint32_t ANumero) override { return GetPere(ANumero); }
  bool Replier(uint32_t ANumero, bool ARecursif) override;
  bool Deployer(uint32_t ANumero, bool ARecursif) override;
  void RendreVisible(uint32_t ANumero) override;
  void SetEnabled(uint32_t ANumero, bool AEnabled) override;
  void SupprimerNoeuds(const std::vector<uint32_t>& ANumeros) override;
  bool DebutMiseAJour() override;
  bool FinMiseAJour() override;
  void Vider() override;
  // Refused (false, nothing changed) onto the node itself or into its subtree.
  bool DeplacerNoeud(uint32_t ANumero, uint32_t ACible, TypeDropKind AKind) override;
  bool MonterDescendre(uint32_t ANumero, int32_t ADirection) override;
  void PeutMonterDescendre(uint32_t ANumero, bool& APeutDescendre, bool& APeutMonter) override;
  bool AccepterBascule(uint32_t ANumero, const TypeTreeNode& ANoeud) override;
  void Cocher(uint32_t ANumero, bool AChecked, TypeCheckContext AContexte) override;
  bool LireNoeud(uint32_t ANumero, TypeTreeNode& ANoeud) override;
  void EcrireNoeud(uint32_t ANumero, const TypeTreeNode& ANoeud) override;
  TypeTreeNode GetRacine() override { return FRacine; }
  void SetRacine(const TypeTreeNode& ARacine) override;

  // The root goes with a rollback as the nodes do; the path and the maxima follow.
  void AnnulerTransaction() override;

  // The adapter's answers for a tree: every node a cumul line; the children are NumerosFils (0:
  // the root), [0] for a lazy node not loaded yet; deployment through the node's questions.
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

  // The rest of the list's adapter, as the Xi-table adapter answers it.
  void GetSensTris(int8_t& ASens1, int8_t& ASens2) override {
    TXiTableAffListe_::GetSensTris(ASens1, ASens2);
  }
  void SetSensTris(int8_t ASens1, int8_t ASens2) override {
    TXiTableAffListe_::SetSensTris(ASens1, ASens2);
  }
  void GetColonnesTris(int32_t& AColonne1, int32_t& AColonne2) override {
    TXiTableAffListe_::GetColonnesTris(AColonne1, AColonne2);
  }
  void SetColonnesTris(int32_t AColonne1, int32_t AColonne2) override {
    TXiTableAffListe_::SetColonnesTris(AColonne1, AColonne2);
  }
  bool ArticleExiste(uint32_t ANumero) override { return TCustomXi::ArticleExiste(ANumero); }
  TIndexComparaison_* GetOrdreAffichage() override {
    return TXiTableAffListe_::GetOrdreAffichage();
  }
  void SetOrdreAffichage(TIndexComparaison_* AOrdre) override {
    TXiTableAffListe_::SetOrdreAffichage(AOrdre);
  }
  bool GetArborescent() override { return TXiTableAffListe_::GetArborescent(); }
  void SetArborescent(bool AArborescent) override {
    TXiTableAffListe_::SetArborescent(AArborescent);
  }
  TSurModificationListe GetSurModification() override {
    return TXiTableAffListe_::GetSurModification();
  }
  void SetSurModification(TSurModificationListe A) override {
    TXiTableAffListe_::SetSurModification(A);
  }
  TSurDestructionInterfaceur GetSurDestruction() override {
    return TXiTableAffListe_::GetSurDestruction();
  }
  void SetSurDestruction(TSurDestructionInterfaceur A) override {
    TXiTableAffListe_::SetSurDestruction(A);
  }
  TSurListeColonnes GetSurListeColonnes() override {
    return TXiTableAffListe_::GetSurListeColonnes();
  }
  void SetSurListeColonnes(TSurListeColonnes A) override {
    TXiTableAffListe_::SetSurListeColonnes(A);
  }
  IPtr<IDrawControlManager> GetDrawControlManager() override {
    return TXiTableAffListe_::GetDrawControlManager();
  }
  void SetDrawControlManager(const IPtr<IDrawControlManager>& A) override {
    TXiTableAffListe_::SetDrawControlManager(A);
  }
  void RemplacerSelection(const std::vector<uint32_t>& ARangs) override {
    TXiTableAffListe_::RemplacerSelection(ARangs);
  }
  void AjouterSelection(uint32_t ARang) override { TXiTableAffListe_::AjouterSelection(ARang); }
  void RetirerSelection(uint32_t ARang) override { TXiTableAffListe_::RetirerSelection(ARang); }
  void ReappliquerSelection() override { TXiTableAffListe_::ReappliquerSelection(); }
  IPtr<ISelectionManagerListe> GetSelectionManager() override {
    return TXiTableAffListe_::GetSelectionManager();
  }
  void SetSelectionManager(const IPtr<ISelectionManagerListe>& A) override {
    TXiTableAffListe_::SetSelectionManager(A);
  }
  bool AvecSelectionParReference() override {
    return TXiTableAffListe_::AvecSelectionParReference();
  }
  String GetNomClasse() override { return ClassName(); }

 protected:
  ~TTableAffTreeList() override = default;
  void AvantDestruction() override;
  std::unique_ptr<TSauvegardeXi> Sauvegarder() const override;
  void CopierEtat(const TSauvegardeXi& ASource) override;

 private:
  // The stored record, null when the article does not exist (0 included); valid until the next
  // write.
  const TypeTreeNode* Noeud(uint32_t ANumero) const { return ANumero ? Contenu(ANumero) : nullptr; }
  // The same with 0 standing for the root.
  const TypeTreeNode* NoeudOuRacine(uint32_t ANumero) const {
    return ANumero ? Contenu(ANumero) : &FRacine;
  }
  void Ecrire(uint32_t ANumero, const TypeTreeNode& ANoeud) {
    TCustomXi::ModifierArticle(ANumero, static_cast<const void*>(&ANoeud));
  }
  // A copy of the record of a node, or of the root for 0; false when the article does not exist.
  bool LireParent(uint32_t APere, TypeTreeNode& AParent);
  void EcrireParent(uint32_t APere, const TypeTreeNode& AParent);
  // The deployment operation of one node: its question, then EstDeploye := ADeployer.
  bool Basculer(uint32_t ANumero, bool ADeployer);
  // The same, then on each child depth first below the nodes where it succeeded.
  bool BasculerRecursif(uint32_t ANumero, bool ADeployer, bool ARecursif);
  // A deployed node left without children may be collapsed; the caller writes ANoeud.
  void RepliSiVide(uint32_t ANumero, TypeTreeNode& ANoeud);
  // Whether ACible is ANumero or lies below it.
  bool EstDansSousArbre(uint32_t ACible, uint32_t ANumero) const;
  // The existing nodes reachable from the root, each before its children, with their depth; a
  // number met twice is skipped.
  std::vector<std::pair<uint32_t, int32_t>> PreordreNiveaux() const;
  // The existing descendants of a node, depth first.
  std::vector<uint32_t> Descendants(uint32_t ANumero) const;
  void RafraichirCheminDernierFils();
  void RafraichirOrdreNiveaux();

  // The check rules (TreeTabAffListCoches.cpp).
  void EcrireCoche(uint32_t ANumero, TypeTreeNode& ANoeud, TypeCheckContext AContexte);
  void CocherRadio(uint32_t ANumero, bool AChecked, bool AAncien, TypeCheckContext AContexte);
  void CocherGroupe(uint32_t ANumero);
  void CocherLienMontant(uint32_t APere, TypeCheckContext AContexte);
  void CocherEnCascade(uint32_t ANumero, bool AChecked);

  bool FMiseAJour = false;
  IPtr<IMajChampBool> FCalculVisible;
  TIndexComparaison_* FIndexTri = nullptr;
  TIndexComparaison_* FIndexVisibles = nullptr;
  TypeTreeNode FRacine;
  TypeListe<uint32_t> FCheminDernierFils;
  int32_t FMaxImagesGauche = 0;
  int32_t FMaxNiveau = 1;
};
