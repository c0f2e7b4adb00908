#pragma once

#include <cstdint>
#include <memory>

#include "CommunProduits/Affichage/Controles/ControlesStd.h"
#include "CommunProduits/Affichage/Controles/FicheSkin.h"
#include "CommunProduits/Affichage/Controles/Libelle.h"
#include "CommunProduits/Affichage/Widgets/PanneauSkin.h"
#include "CommunProduits/Application/InformationApplication.h"
#include "CommunProduits/Execution/Attente.h"

// "A propos": for an administered server or the console, the product's picture, the flag of its
// distribution country, its icon and display name, the maker's copyright line and the link to the
// components' credits ("Mentions légales"). A missing picture hides its image. Main thread.

// The product family's pictures for an application.
class IAProposDe : public IInterface {
 public:
  static constexpr TGUID IID{"{BD022741-9915-4E45-895D-0E91470C68DE}"};
  using Parent = IInterface;

  // Empty when the family has none.
  virtual String NomImage(IInformationApplication& AInformation) = 0;
  virtual String NomIcone(IInformationApplication& AInformation) = 0;
};

// A picture drawn centred, scaled down (and up with Agrandir) to fit, keeping its proportions.
class TImageAPropos : public TGraphicControl {
 public:
  KZ_CLASSE(TImageAPropos, TGraphicControl)
  using TGraphicControl::TGraphicControl;

  TGraphic* GetGraphic() const { return FGraphic.get(); }
  void SetGraphic(std::unique_ptr<TGraphic> AGraphic);
  // Where the picture is drawn, in client coordinates.
  TRect DestRect() const;
  bool Agrandir = false;

 protected:
  void Paint() override;

 private:
  std::unique_ptr<TGraphic> FGraphic;
};

class TFicheAProposDe : public TKzSkinForm {
 public:
  KZ_CLASSE(TFicheAProposDe, TKzSkinForm)
  TFicheAProposDe(TCleComposant ACle, TComponent* AOwner);

  // AInformation shown; ADrapeau, from the relay's banner, changes nothing in what is shown.
  void Initialiser(const IPtr<IInformationApplication>& AInformation, uint8_t ADrapeau = 0);
  // Places the controls and sizes the form (the content width at the current dpi).
  void Disposer();

  // The label's caption (a web address) on the desktop; "mailto:" before it for the other.
  void LabelUrlClick(TObject* ASender);
  void LabelMailClick(TObject* ASender);

  const IPtr<IInformationApplication>& GetInformation() const { return FInformation; }
  uint8_t GetDrapeau() const { return FDrapeau; }

  TImageAPropos* Image1 = nullptr;
  TImageAPropos* ImageFlagPays = nullptr;
  TKzSkinPanel* PanelCopyRight = nullptr;
  TImageAPropos* ImageIconeProduit = nullptr;
  TKzLabel* LabelNomApplication = nullptr;
  TKzLabel* Copyright = nullptr;
  TKzLabel* LabelWebML = nullptr;
  TKzSkinPanel* PanelFermer = nullptr;
  TKzButton* BtnFermer = nullptr;

 protected:
  void InitialiserFiche() override;
  void ChangeScale(int32_t AM, int32_t AD) override;
  void WndProc(TMessage& AMessage) override;
  // The family's pictures; none in the generic form.
  virtual IAProposDe* GetAProposDe() { return nullptr; }

 private:
  void LabelWebMLClick(TObject* ASender);
  void DisposerCopyRight();

  IPtr<IInformationApplication> FInformation;
  uint8_t FDrapeau = 0;
  int32_t FLargeurContenu = 0;
};

// The picture and the icon of the maker's products.
String NomImageAProposBrimex(TypeProduitMorvane AProduit);
String NomIconeAProposBrimex(TypeProduitMorvane AProduit, TypeGenreApplicationVesk AGenre);

class TFicheAProposDeBrimex : public TFicheAProposDe {
 public:
  KZ_CLASSE(TFicheAProposDeBrimex, TFicheAProposDe)
  TFicheAProposDeBrimex(TCleComposant ACle, TComponent* AOwner);
  ~TFicheAProposDeBrimex() override;

  // Made over the main form, initialised, shown modally and freed, whatever happens. The wait
  // service is kept for the box's own calls; ADrapeau as Initialiser's.
  static void Afficher(const IPtr<IAttente>& AAttente,
                       const IPtr<IInformationApplication>& AInformation, uint8_t ADrapeau = 0);

 protected:
  IAProposDe* GetAProposDe() override;

 private:
  IPtr<IAProposDe> FAProposDe;
  IPtr<IAttente> FAttente;
};
