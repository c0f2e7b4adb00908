#pragma once

#include <cstdint>

#include "CommunProduits/Affichage/Controles/BoutonPlatImage.h"
#include "CommunProduits/Affichage/Controles/ControlesStd.h"
#include "CommunProduits/Affichage/Controles/EditionSkinnee.h"
#include "CommunProduits/Affichage/Controles/FicheSkin.h"
#include "CommunProduits/Affichage/Controles/JaugeInfinie.h"
#include "CommunProduits/Affichage/Controles/Libelle.h"
#include "CommunProduits/Affichage/Noyau/Timer.h"
#include "CommunProduits/Affichage/Plateforme/ControlesStandard.h"
#include "CommunProduits/Affichage/Widgets/PanneauSkin.h"
#include "CommunProduits/Affichage/Widgets/PanneauTitre.h"
#include "CommunProduits/Affichage/Widgets/VisionneuseHtml.h"
#include "CommunProduits/Application/Diagnostics/Traceur.h"
#include "CommunProduits/Http/ClientHttp.h"

// "Demande d'autorisation": while the user authenticates in a browser, here or on another device
// (the address, its QR code and a code to confirm), the form polls a server every FIntervalle ms.
// It closes with OK on the first definitive answer (a status other than 428 whose body does not
// carry "authorization_pending"), whose status, content type and body stay readable; with Cancel
// when the user gives up, the poll in flight then interrupted. Main thread.
class TFicheLancementAuthNavigateur final : public TKzSkinForm {
 public:
  KZ_CLASSE(TFicheLancementAuthNavigateur, TKzSkinForm)
  // AClient and ATraceur (may be null) outlive the form.
  TFicheLancementAuthNavigateur(TCleComposant ACle, TComponent* AOwner, StringView ACode,
                                StringView AUrl, TClientHttp& AClient, IPtr<IAttente> AAttente,
                                StringView AParamUrl, bool AHttps,
                                StringView AEntetesSupplementaires, TBytes ADonnees,
                                uint32_t AIntervalle, TCustomTraceur* ATraceur,
                                StringView AHtmlExplications);
  ~TFicheLancementAuthNavigateur() override;

  const String& GetCodeStatut() const { return FCodeStatut; }
  const String& GetTexteStatut() const { return FTexteStatut; }
  const String& GetTypeContenu() const { return FTypeContenu; }
  const TBytes& GetReponse() const { return FReponse; }
  bool PollEnCours() const { return FRequete != nullptr; }

  void tmPullTimer(TObject* ASender);
  void btnNavigateurClick(TObject* ASender);
  void btnCopierUrlClick(TObject* ASender);
  void btnCopierCodeClick(TObject* ASender);
  void KzSkinFormClose(TObject* ASender, TCloseAction& AAction);

  TKzSkinPanel* PanelAnnuler = nullptr;
  TKzLabel* LabelPatience = nullptr;
  TKzGaugeInfinie* KzGauge = nullptr;
  TKzButton* btnAnnuler = nullptr;
  TKzHTMLViewer* HtlmViewerExplications = nullptr;
  TKzSkinPanel* PanelDemandes = nullptr;
  TKzLabel* LabelErreur = nullptr;
  TKzPanelTitre* LabelDepuisCePoste = nullptr;
  TKzButton* btnNavigateur = nullptr;
  TKzPanelTitre* LabelDepuisAutrePeripherique = nullptr;
  TKzLabel* LabelQRCode = nullptr;
  TImage* imgFlashCode = nullptr;
  TKzLabel* LabelAdresse = nullptr;
  TKzSkinPanel* PanelUrl = nullptr;
  TKzEdit* edUrl = nullptr;
  TKzFlatBoutonImage* btnCopierUrl = nullptr;
  TKzLabel* LabelCode = nullptr;
  TKzSkinPanel* PanelCode = nullptr;
  TKzEdit* edCode = nullptr;
  TKzFlatBoutonImage* btnCopierCode = nullptr;
  TTimer* tmPull = nullptr;

 protected:
  void InitialiserFiche() override;
  void WndProc(TMessage& AMessage) override;

 private:
  void InterromprePoll();
  // The HTML viewer to its content's height, then the form's client height to its panels.
  void AjusterHauteur();
  void CreerLigneCopie(TKzSkinPanel*& APanneau, TKzEdit*& AEdition, TKzFlatBoutonImage*& ABouton,
                       StringView ATexte, void (TFicheLancementAuthNavigateur::*AClic)(TObject*));

  String FCode;
  String FUrl;
  TClientHttp& FClient;
  IPtr<IAttente> FAttente;
  String FParamUrl;
  bool FHttps;
  String FEntetesSupplementaires;
  TBytes FDonnees;
  uint32_t FIntervalle;
  TCustomTraceur* FTraceur;
  String FHtmlExplications;
  TRequeteHttp* FRequete = nullptr;
  bool FInterrompu = false;
  String FCodeStatut;
  String FTexteStatut;
  String FTypeContenu;
  TBytes FReponse;
};
