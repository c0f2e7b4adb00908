#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "CommunProduits/Affichage/Controles/BoiteCombinee.h"
#include "CommunProduits/Affichage/Controles/ControlesStd.h"
#include "CommunProduits/Affichage/Controles/FicheSkin.h"
#include "CommunProduits/Affichage/Controles/GroupeActivation.h"
#include "CommunProduits/Affichage/Controles/Libelle.h"
#include "CommunProduits/Affichage/Widgets/BoiteListe.h"
#include "CommunProduits/Affichage/Widgets/CasesHtml.h"
#include "CommunProduits/Affichage/Widgets/PanneauSkin.h"
#include "CommunProduits/Transports/AdresseIp.h"

// "Uniquement l'adresse IP <first>" for a single address, else "Adresses IP de <first> à <last>";
// IPv6 written in full.
String DescriptionBlocIp(const TypeBlocIp& ABloc);
// The masks offered for an address: its full prefix down to the prefix that keeps its last set
// bit, so that the address is the first of every block offered (0 for an all-zero address).
int32_t PlusPetitPrefixeIp(const TBytes& AAdresse);
// "/<n>;<dotted mask>", and for /0, /8, /16, /24 and /32 ";" and its remark.
String TexteMasqueIPv4(int32_t APrefixe);

// The blocks an address list of the security settings edits, kept merged and sorted, with the
// text (short IPv6) and the hint (the block's description) shown for each. Main thread.
struct TypeEditionBlocsIp {
  std::vector<TypeBlocIp> BlocsIp;
  int32_t NombreBlocsIp = 0;
  std::vector<String> NomsBlocsIp;
  std::vector<String> HintsBlocsIp;

  // The dialog, loaded with block AIndiceBloc when it designates one; validated, that block is
  // replaced by what was entered, merged with the others (any other index only adds). True when
  // validated; nothing changes otherwise.
  bool EditerBlocIp(TComponent* AOwner, int32_t AIndiceBloc);
  // Nothing outside the list.
  void SupprimerBlocIp(int32_t AIndiceBloc);
  void ConstruireDonneesAffichage();
};

// The dialog "Saisie des adresses IP": one block entered as an address and a mask ("Par bloc"),
// or a first and a last address ("Par plage") turned into the blocks that cover exactly that
// range. IPv4 and IPv6 alike; the range never ends before it starts nor mixes the two. Main
// thread.
class TFicheAjoutePlageIP : public TKzSkinForm {
 public:
  KZ_CLASSE(TFicheAjoutePlageIP, TKzSkinForm)
  TFicheAjoutePlageIP(TCleComposant ACle, TComponent* AOwner);

  void Charger(const TypeBlocIp& ABloc);
  // What was entered (the block, or the range's blocks) merged into AEdition's blocks.
  void ResultatDansBlocs(TypeEditionBlocsIp& AEdition) const;
  bool ModeBloc() const { return irdbtnConfigMasque->GetChecked(); }
  const TypeBlocIp& GetBlocSaisi() const { return FBlocSaisi; }
  const TypePlageIp& GetPlageSaisie() const { return FPlageSaisie; }

  TKzSkinPanel* KzSkinPanel1 = nullptr;
  TKzRadioButton* irdbtnConfigMasque = nullptr;
  TKzRadioButton* irdbtnConfigPlage = nullptr;
  TKzGroupBox* KzGroupBox1 = nullptr;
  TKzSkinPanel* pnlConfigMasque = nullptr;
  TKzLabel* lblInformationsBloc = nullptr;
  TKzLabel* lblAdresseDebut = nullptr;
  TKzPanelEdit* KzPanelEditIPDebut = nullptr;
  TKzLabel* KzLabel3 = nullptr;
  TKzLabel* lblMasque = nullptr;
  TKzComboBox* icmbxMasque = nullptr;
  TKzLabel* lblIndicationPlageAutorisee = nullptr;
  TKzSkinPanel* pnlConfigPlage = nullptr;
  TKzLabel* lblInformationsPlage = nullptr;
  TKzLabel* lblPlageDebut = nullptr;
  TKzLabel* lblPlageFin = nullptr;
  TKzPanelEdit* KzPanelEditPlageDebut = nullptr;
  TKzPanelEdit* KzPanelEditPlageFin = nullptr;
  TKzLabel* lblPlagesAutorisees = nullptr;
  TKzListBox* ilstbxMasquesAAjouter = nullptr;
  TKzButton* btnOk = nullptr;
  TKzButton* btnAnnuler = nullptr;

  void RadioConfigClick(TObject* ASender);
  void KzPanelEditIPDebutClick(TObject* ASender);
  void KzPanelEditPlageClick(TObject* ASender);
  void icmbxMasqueSelect(TObject* ASender);

 protected:
  void InitialiserFiche() override;

 private:
  // The inline edit over APanneau; a validated text that is no address (an empty one included)
  // says "Adresse invalide" and gives false.
  static bool SaisirAdresse(TKzPanelEdit& APanneau, TBytes& AAdresse);
  // Prefix APrefixe chosen among the full prefix down to APlusPetit.
  void RemplirMasques(int32_t APrefixe, int32_t APlusPetit);
  void ActualiserBlocsPlage();
  int32_t LargeurListeMasques(TWinControl* AControl, TCanvas* ACanvas, int32_t AIndex);
  void DessinerMasque(TWinControl* AControl, TCanvas* ACanvas, int32_t AIndex, int32_t AWidth,
                      int32_t AHeight, const TRect& ARect, TOwnerDrawState AState);
  void DessinerMasqueFerme(TWinControl* AControl, TCanvas* ACanvas, int32_t AIndex, int32_t AWidth,
                           int32_t AHeight, const TRect& ARect, TOwnerDrawState AState);
  void MesurerColonnes(TCanvas& ACanvas);

  TypeBlocIp FBlocSaisi;
  TypePlageIp FPlageSaisie;
  std::array<String, 33> FTextesMasquesIPv4;
  std::array<String, 129> FTextesMasquesIPv6;
  // The mask list's columns, measured once.
  bool FColonnesMesurees = false;
  int32_t FColonnePrefixe = 5;
  int32_t FColonneMasque = 0;
  int32_t FColonneCommentaire = 0;
  int32_t FLargeurIPv4 = 0;
  int32_t FLargeurIPv6 = 0;
};
