#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "CommunProduits/Affichage/Listes/InterfaceurListe.h"
#include "CommunProduits/Objets/Conteneurs/TypeListe.h"

class THtmlDocument;

// The nodes of a tree-table list and the adapter contract over them: a node is an article of the
// tree table, its children an ordered list of numbers, 0 the root.

enum TypeNodeCheck : uint8_t { ncNone, ncRadio, ncCheck, ncToggle };
enum TypeChildCheckCtrl : uint8_t { ccDisableCascade, ccCheckedLink };
KZ_DECRIRE_ENUMERATION(TypeChildCheckCtrl, ccDisableCascade, ccCheckedLink)
using TypeChildCheckCtrls = TEnsembleDe<TypeChildCheckCtrl>;
// What a dragged node may do on this node: go inside it, take its place among its siblings.
enum TypeActionDropElement : uint8_t { adDropIn, adMovePos };
KZ_DECRIRE_ENUMERATION(TypeActionDropElement, adDropIn, adMovePos)
using TypeActionDrop = TEnsembleDe<TypeActionDropElement>;
// Where a node dropped inside this one goes.
enum TypeIndexDropIn : uint8_t { idiAppendLast, idiInsertFirst };
enum TypeDropKind : uint8_t { dkUp, dkBottom, dkInside };
// Who set a check: the user, or a constraint or refresh.
enum TypeCheckContext : uint8_t { ccUserAction, ccConstraints };

// One node. Data is not owned; the HTML document is the node's, shared by its copies.
struct TypeTreeNode {
  int32_t ChampTri = 0;
  bool Visible = false;
  uint32_t NumeroPere = 0;  // 0: top level
  bool EstDeploye = false;
  int32_t Level = 0;
  TypeListe<uint32_t> NumerosFils;
  int32_t NombreLignes = 1;
  TFontStyles FontStyles = 0;
  TColor FontColor = 0;
  TColor BkgColor = 0;
  int32_t FontSize = 8;
  String IdString;
  String ClassInfo;
  String ExtendedInfo;
  TObject* Data = nullptr;
  int32_t Tag = 0;
  uint32_t NumeroData = 0;
  TypeListe<uint32_t> Numeros;
  int32_t CustomIdInteger = 0;
  int32_t CustomSortIndex = -1;
  bool HasCustomCheckCount = false;
  int32_t CustomCheckCount = 0;
  bool HasCustomChildCount = false;
  int32_t CustomChildCount = 0;
  std::shared_ptr<THtmlDocument> HtmlDocument;
  String Caption;
  bool Checked = false;
  bool Enabled = true;
  bool LockEnableCheck = false;
  TypeNodeCheck CheckType = ncNone;
  TypeChildCheckCtrls CheckCtrls;
  TypeNodeCheck AlignAsCheckType = ncNone;
  int32_t GroupIndex = -1;
  TypeListe<int32_t> LeftImageIndex;
  TypeListe<int32_t> LeftImageIndexExpanded;
  TypeListe<int32_t> RightImageIndex;
  // Lazy: children come when it is deployed.
  bool HasChildren = false;
  // The set's third value, [adMovePos].
  TypeActionDrop ActionDrop{adMovePos};
  TypeIndexDropIn IndexDropIn = idiAppendLast;

  static TypeTreeNode DefaultTreeNode(StringView ACaption, TObject* AData);
  // A node showing AHTML, parsed into its own document.
  static TypeTreeNode DefaultHtmlTreeNode(StringView AHTML, TObject* AData);
};
// The fields a table of nodes indexes and computes.
KZ_DECRIRE_ENREGISTREMENT(TypeTreeNode, KZ_CHAMP(ChampTri), KZ_CHAMP(Visible), KZ_CHAMP(NumeroPere),
                          KZ_CHAMP(EstDeploye), KZ_CHAMP(Level))

// The adapter of a tree-table list: the list's adapter with its nodes' operations.
class ITreeTabAffList : public IInterfaceurListe {
 public:
  static constexpr TGUID IID{"{412E288C-9A2A-40D9-8A1A-AC17A8AEA31C}"};
  using Parent = IInterfaceurListe;

  // The new node's number; 0 when it was refused. Under a parent: 2 first, 3 last.
  virtual uint32_t AjouterNoeud(uint32_t APere, int32_t APosition, const TypeTreeNode& ANoeud) = 0;
  // Beside a reference: 0 at its place, 1 after it, 2 first, 3 last.
  virtual uint32_t InsererNoeud(uint32_t AReference, int32_t APosition,
                                const TypeTreeNode& ANoeud) = 0;
  virtual uint32_t GetNumeroDuRang(int32_t ARang) = 0;
  virtual int32_t RangDansTriCourant(uint32_t ANumero) = 0;
  virtual void TrierFils(uint32_t ANumero, bool ANotifier) = 0;
  virtual int32_t GetIndexDansPere(uint32_t ANumero) = 0;
  virtual int32_t GetNombreFils(uint32_t ANumero) = 0;
  virtual int32_t GetProfondeur(uint32_t ANumero) = 0;
  virtual uint32_t GetPremierFils(uint32_t ANumero) = 0;
  virtual uint32_t GetDernierFils(uint32_t ANumero) = 0;
  virtual uint32_t GetDernierNoeud() = 0;
  virtual uint32_t GetFrereSuivant(uint32_t ANumero) = 0;
  virtual uint32_t GetFrerePrecedent(uint32_t ANumero) = 0;
  virtual int32_t GetNombreNoeuds() = 0;
  virtual int32_t GetNombreLignes() = 0;
  virtual uint32_t GetPremierNoeud() = 0;
  virtual bool EstEnMiseAJour() = 0;
  virtual std::vector<uint32_t> GetNumerosNoeuds() = 0;
  virtual uint32_t GetNumeroPere(uint32_t ANumero) = 0;
  virtual bool Replier(uint32_t ANumero, bool ARecursif) = 0;
  virtual bool Deployer(uint32_t ANumero, bool ARecursif) = 0;
  virtual void RendreVisible(uint32_t ANumero) = 0;
  virtual void SetEnabled(uint32_t ANumero, bool AEnabled) = 0;
  virtual void SupprimerNoeuds(const std::vector<uint32_t>& ANumeros) = 0;
  virtual bool DebutMiseAJour() = 0;
  virtual bool FinMiseAJour() = 0;
  virtual void Vider() = 0;
  virtual bool DeplacerNoeud(uint32_t ANumero, uint32_t ACible, TypeDropKind AKind) = 0;
  // ADirection +1 down, -1 up.
  virtual bool MonterDescendre(uint32_t ANumero, int32_t ADirection) = 0;
  virtual void PeutMonterDescendre(uint32_t ANumero, bool& APeutDescendre, bool& APeutMonter) = 0;
  virtual bool AccepterBascule(uint32_t ANumero, const TypeTreeNode& ANoeud) = 0;
  virtual void Cocher(uint32_t ANumero, bool AChecked, TypeCheckContext AContexte) = 0;
  virtual bool LireNoeud(uint32_t ANumero, TypeTreeNode& ANoeud) = 0;
  virtual void EcrireNoeud(uint32_t ANumero, const TypeTreeNode& ANoeud) = 0;
  virtual TypeTreeNode GetRacine() = 0;
  virtual void SetRacine(const TypeTreeNode& ARacine) = 0;
};
