#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "CommunProduits/Affichage/Controles/BoutonPlatImage.h"
#include "CommunProduits/Affichage/Dessin/Html/DocumentHtml.h"
#include "CommunProduits/Affichage/Dessin/ImagePlimFont.h"
#include "CommunProduits/Affichage/Widgets/PanneauSkin.h"

// The title bar of windows, pages and message boxes: a skinned panel of fixed height with a title
// (plain or HTML) and an icon at its left, standard and extra title buttons at its right, and
// three groups of other controls (left, right, middle) that it lays out itself and shrinks by one
// ratio when room runs short. It can own the expand button of a control placed under it and show
// or hide that control as a collapsible pane. Main thread.

enum TypeTitre : uint8_t {
  TT_Principal,
  TT_Secondaire,
  TT_SecondaireSkin,
  TT_PiedDePage,
  TT_CommandesApplication
};

// A title button, known by its identifier.
class TKzBoutonTitre : public TKzFlatBoutonImage {
 public:
  KZ_CLASSE(TKzBoutonTitre, TKzFlatBoutonImage)
  using TKzFlatBoutonImage::TKzFlatBoutonImage;

  String Identifiant;
  // Its visibility at the panel's last layout.
  bool VisibleAuDernierArrangement = false;
};

// The separator of a group: a grey line.
class TTitleSep : public TGraphicControl {
 public:
  KZ_CLASSE(TTitleSep, TGraphicControl)
  using TGraphicControl::TGraphicControl;

 protected:
  void Paint() override;
};

// The extra title buttons.
class IPanelTitre : public IInterface {
 public:
  static constexpr TGUID IID{"{F23AD680-8A76-4999-8708-601F8CB33B5C}"};
  using Parent = IInterface;

  // Owned and parented by the panel, inserted at APosition (appended when negative or past the
  // end).
  virtual TKzBoutonTitre* AjouterBouton(int32_t APosition, const String& AIdentifiant) = 0;
  // The first extra button of that identifier.
  virtual void SupprimerBouton(const String& AIdentifiant) = 0;
  // One more than the greatest GroupIndex of the extra buttons, 1 at least.
  virtual int32_t ProchainGroupIndex() = 0;
};

class TKzCustomPanelTitre;

// One control of a group.
class TCtrlRef {
 public:
  // The control takes the panel's font, its colour (not an edit), and becomes opaque (a label).
  TCtrlRef(TKzCustomPanelTitre& APanneau, std::vector<std::unique_ptr<TCtrlRef>>& AListe,
           TControl* ACtrl, int32_t AEspacement);

  // The spacing before the control, at its DPI: that of the nearest visible separator before it,
  // else its own.
  int32_t GetCtrlSpace() const;

  int32_t FCtrlRefSpace;
  std::vector<std::unique_ptr<TCtrlRef>>* FCtrlsList;
  int32_t FDefaultWidth;
  int32_t FLastWidth;
  bool FLastVisible;
  TControl* FCtrl;
  bool TitleSep;
};

class TKzCustomPanelTitre : public TImplemente<TKzCustomSkinPanel, IPanelTitre> {
 public:
  KZ_CLASSE(TKzCustomPanelTitre, TKzCustomSkinPanel)
  using TListeCtrls = std::vector<std::unique_ptr<TCtrlRef>>;
  // The standard buttons, by the index of their property.
  static constexpr int32_t BoutonBasculeCours = 1;
  static constexpr int32_t BoutonPhoto = 2;
  static constexpr int32_t BoutonContact = 3;
  static constexpr int32_t BoutonAssistant = 4;
  static constexpr int32_t BoutonAide = 5;
  static constexpr int32_t BoutonPunaise = 6;
  static constexpr int32_t BoutonPleinEcran = 7;
  static constexpr int32_t BoutonConfiguration = 8;
  static constexpr int32_t BoutonQuitter = 9;

  TKzCustomPanelTitre(TCleComposant ACle, TComponent* AOwner);
  ~TKzCustomPanelTitre() override;

  TypeTitre GetNiveauTitre() const { return FNiveauTitre; }
  // Colour, font and height of the level.
  virtual void SetNiveauTitre(TypeTitre ANiveau);
  // The layout, when needed.
  virtual void Arranger();

  // The control's position in the group (0 left, 1 right, 2 middle); -1 for null, a control the
  // panel holds already or another group.
  int32_t AjouterControle(TControl* AControle, int32_t AGroupe, int32_t AEspacement);
  void AjouterSeparateur(int32_t AGroupe);
  bool ContientControle(const TControl* AControle) const;
  // Laid out at once.
  void Rearranger();
  int32_t LargeurIdeale(bool AAvecLargeursParDefaut);
  void InvaliderArrangement();

  void SetCaption(StringView ACaption) override;
  TColor GetCouleurTitre() const { return FCouleurTitre; }
  void SetCouleurTitre(TColor ACouleur);
  TFontStyles GetStyleTitre() const { return FStyleTitre; }
  void SetStyleTitre(TFontStyles AStyle);
  // An 18-pixel glyph in a square of the panel's height, left of the title.
  void DefinirIcone(const TypeInfoChar& AGlyphe);
  TControl* GetIcone() const { return FIcone; }
  TKzPlimFontImage* GetIconeGlyphe() const { return FIconeGlyphe; }

  // Whether the standard button of that index exists; SetBouton creates or frees it.
  bool GetBouton(int32_t AIndex) const;
  void SetBouton(int32_t AIndex, bool AValeur);
  // Null when absent.
  TKzBoutonTitre* BoutonStandard(int32_t AIndex) const;
  const std::vector<TKzBoutonTitre*>& BoutonsSupplementaires() const { return FBoutonsSupp; }
  TKzFlatBoutonImage* GetBoutonExpansion() const { return FBoutonExpansion; }

  bool GetAfficherCoursSelection() const { return FAfficherCoursSelection; }
  void SetAfficherCoursSelection(bool AValeur);
  const String& GetIdentifiantAide() const { return FIdentifiantAide; }
  // With the tip service registered, the help button shows the tip's title as hint.
  void SetIdentifiantAide(const String& AIdentifiant);

  TControl* GetExpandControl() const { return FExpandControl; }
  // Refused for a control of another parent and for one another title panel expands already.
  void SetExpandControl(TControl* AControle);
  bool GetExpanded() const;
  void SetExpanded(bool AValeur);

  TKzBoutonTitre* AjouterBouton(int32_t APosition, const String& AIdentifiant) override;
  void SupprimerBouton(const String& AIdentifiant) override;
  int32_t ProchainGroupIndex() override;

  bool TitreVisible() const;
  // Where the title went at the last layout; empty when none.
  TRect GetRectTitre() const { return FRectTitre; }
  int32_t GetMarge() const { return FMarge; }
  int32_t GetHauteurFixe() const { return FHauteurFixe; }
  const TListeCtrls& Groupe(int32_t AGroupe) const { return *FGroupes[AGroupe]; }
  bool GetArrangementNecessaire() const { return FArrangementNecessaire; }

  TNotifyEvent OnConfigurationClick;
  TNotifyEvent OnAideClick;
  TNotifyEvent OnContactClick;
  TNotifyEvent OnPhotoClick;
  TNotifyEvent OnPunaiseClick;
  TNotifyEvent OnAssistantClick;
  TNotifyEvent OnBasculeCoursClick;
  TNotifyEvent OnPleinEcranClick;
  TNotifyEvent OnQuitterClick;
  // After a layout that painting started.
  TNotifyEvent OnCtrlPosUpdated;
  TNotifyEvent OnExpand;
  TNotifyEvent OnCollapse;

  // The height stays the level's, but at TT_CommandesApplication.
  void SetBounds(int32_t ALeft, int32_t ATop, int32_t AWidth, int32_t AHeight) override;

 protected:
  // Replaces the caption when not empty, drawn by the HTML engine.
  void SetTitreHtml(StringView AHtml);
  const String& GetTitreHtml() const { return FTitreHtml; }

  void Paint() override;
  void DoPostInitSkinData(TObject* ASender) override;
  void ChangeScale(int32_t AM, int32_t AD) override;
  void WndProc(TMessage& AMessage) override;
  void Notification(TComponent* AComponent, TOperation AOperation) override;

 private:
  void AjusterHauteur();
  TColor CouleurSkin();
  TSize TailleTitre();
  TRect RectangleTitreHtml();
  void PreparerDocument();
  void MettreAJourSeparateurs(TListeCtrls& AGroupe);
  void PlacerControle(TCtrlRef& ARef, int32_t AX, int32_t AWidth);
  void VerifierArrangement();
  void OrdonnerTabulations();
  void MettreAJourExpansion();
  void ClicExpansion(TObject*) { MettreAJourExpansion(); }
  void ClicBouton(TObject* ASender);
  void SurClicAide();
  void AfficherIndicationTitre(THintInfo& AInfo);
  // The buttons of the layout: standard ones from 9 down to 1, then the extra ones.
  std::vector<TKzBoutonTitre*> BoutonsDeDroite() const;

  TypeTitre FNiveauTitre = TT_Principal;
  // The dpi the panel was scaled to: its sizes follow its font, which the layer scales with it.
  int32_t FPPI = 96;
  TControl* FIcone = nullptr;
  TKzPlimFontImage* FIconeGlyphe = nullptr;
  int32_t FHauteurFixe = 26;
  int32_t FMarge = 5;
  TFontStyles FStyleTitre = fsBold;
  TColor FCouleurTitre = clBlack;
  String FTitreHtml;
  THtmlDocument FDocument;
  TRect FRectTitre;
  bool FArrangementNecessaire = true;
  bool FArrangeUneFois = false;
  TControl* FExpandControl = nullptr;
  std::array<TKzBoutonTitre*, 10> FBoutons{};
  TKzFlatBoutonImage* FBoutonExpansion = nullptr;
  bool FAfficherCoursSelection = true;
  std::vector<TKzBoutonTitre*> FBoutonsSupp;
  TListeCtrls FGauche;
  TListeCtrls FDroite;
  TListeCtrls FMilieu;
  std::array<TListeCtrls*, 3> FGroupes{&FGauche, &FDroite, &FMilieu};
  String FIdentifiantAide;
};

// The title panel as placed on the console's forms and pages.
class TKzPanelTitre : public TKzCustomPanelTitre {
 public:
  KZ_CLASSE(TKzPanelTitre, TKzCustomPanelTitre)
  using TKzCustomPanelTitre::TKzCustomPanelTitre;
};
