/*
 * Edits SMTP server parameters in a form built around a frame, with an optional menu of ready-made
 * profiles above it. InitialiserFiche creates the panels, buttons and frame; Preparer, which needs
 * them, then fills the frame and loads the profiles. Choosing a profile hands its configuration to
 * the frame, and OK closes the form only if the frame accepts its contents.
 */
#include "console/messagerie/FicheConfigurationSmtp.h"

#include <algorithm>

#include "CommunProduits/Base/ChainesRessources.h"
#include "CommunProduits/Objets/Comparaisons/TypesCommuns.h"

KZ_CHAINE_RESSOURCE(FicheConfigurationSmtp, Titre, u"Paramètres du serveur SMTP");
KZ_CHAINE_RESSOURCE(FicheConfigurationSmtp, RecuperationProfils,
                    u"Récupérer un profil d'envoi d'e-mails");
KZ_CHAINE_RESSOURCE(FicheConfigurationSmtp, Annuler, u"Annuler");
KZ_CHAINE_RESSOURCE(FicheConfigurationSmtp, Valider, u"Valider");

namespace {

// Places at 96 dpi.
constexpr int32_t kHauteurPanneauConfigSmtp = 37;
constexpr int32_t kMargeConfigSmtp = 6;
constexpr int32_t kLargeurBoutonConfigSmtp = 75;
constexpr int32_t kLargeurBoutonProfils = 240;

}  // namespace

TFicheConfigurationSmtp::TFicheConfigurationSmtp(TCleComposant ACle, TComponent* AOwner)
    : TKzSkinForm(ACle, AOwner, CreateNew, ChargerChaine(FicheConfigurationSmtp_RS_Titre), 1) {}

void TFicheConfigurationSmtp::InitialiserFiche() {
  TKzSkinForm::InitialiserFiche();
  SetPosition(poMainFormCenter);
  SetBorderWidth(1);
  const auto panneau = [this](TKzSkinPanel*& APanneau, TAlign AAlign) {
    CreerComposantDans(APanneau, this);
    APanneau->SetParent(this);
    APanneau->BorderStyle = bsNone;
    APanneau->BevelOuter = bvNone;
    APanneau->BevelInner = bvNone;
    APanneau->ShowCaption = false;
    APanneau->SetHeight(kHauteurPanneauConfigSmtp);
    APanneau->SetAlign(AAlign);
  };
  const auto bouton = [this](TKzButton*& ABouton, TKzSkinPanel* AParent,
                             const TChaineRessource& ACaption, int32_t ALargeur, TAlign AAlign) {
    CreerComposantDans(ABouton, this);
    ABouton->SetParent(AParent);
    // The width given, scaled with the form: the caption's own width is measured too early.
    ABouton->SetAutoSize(false);
    ABouton->SetCaption(ChargerChaine(ACaption));
    ABouton->SetMargins({kMargeConfigSmtp, kMargeConfigSmtp, kMargeConfigSmtp, kMargeConfigSmtp});
    ABouton->SetAlignWithMargins(true);
    ABouton->SetBounds(0, 0, ALargeur, kHauteurPanneauConfigSmtp);
    ABouton->SetAlign(AAlign);
  };
  panneau(pnlProfilsMessagerie, alTop);
  bouton(btnRecuperationProfils, pnlProfilsMessagerie,
         FicheConfigurationSmtp_RS_RecuperationProfils, kLargeurBoutonProfils, alLeft);
  btnRecuperationProfils->OnClick =
      TNotifyEvent(this, &TFicheConfigurationSmtp::btnRecuperationProfilsClick);
  popupChoixProfil = CreerComposant<TKzPopupMenu>(this);
  panneau(pnlBoutons, alBottom);
  bouton(btnValider, pnlBoutons, FicheConfigurationSmtp_RS_Valider, kLargeurBoutonConfigSmtp,
         alRight);
  btnValider->Default = true;
  // No ModalResult here, unlike Cancel: the handler must be able to keep the form open.
  btnValider->OnClick = TNotifyEvent(this, &TFicheConfigurationSmtp::btnValiderClick);
  bouton(btnAnnuler, pnlBoutons, FicheConfigurationSmtp_RS_Annuler, kLargeurBoutonConfigSmtp,
         alRight);
  btnAnnuler->ModalResult = mrCancel;
  btnAnnuler->Cancel = true;
  CreerComposantDans(Frame, this);
  Frame->SetParent(this);
  // The form takes its size from the frame, so this precedes the alClient alignment, after which
  // the frame follows the form instead.
  SetClientWidth(Frame->GetWidth());
  SetClientHeight(pnlProfilsMessagerie->GetHeight() + pnlBoutons->GetHeight() + Frame->GetHeight());
  Frame->SetAlign(alClient);
}

void TFicheConfigurationSmtp::Preparer(const IPtr<IInformationApplication>& AInformationApplication,
                                       const IPtr<ISessionsClientsHttp>& ASessions,
                                       const IPtr<IAttente>& AAttente,
                                       const IPtr<IServiceProfilsMessagerie>& AProfils,
                                       const TypeParametresSmtp& AParametres,
                                       bool AAnciennesVersionsTLS) {
  // Comes before the profiles are fetched, so the frame is filled whether or not they can be
  // obtained.
  Frame->Preparer(AInformationApplication, ASessions, AAttente, AParametres, AAnciennesVersionsTLS);
  FProfils.clear();
  // A null service is accepted and simply gives no profiles.
  if (AProfils) {
    try {
      FProfils = AProfils->RecupererListe();
    } catch (const std::exception&) {
      // The server's profiles are a convenience: without them the form is still whole.
      FProfils.clear();
    }
  }
  // Sorted before any menu is built, because menu items refer to profiles by position.
  std::sort(FProfils.begin(), FProfils.end(),
            [](const TypeProfilMessagerie& A, const TypeProfilMessagerie& B) {
              int comparaison = 0;
              ComparerChaines(A.Nom, B.Nom, comparaison);
              return comparaison < 0;
            });
  // With nothing to choose from, the whole strip goes, button included.
  pnlProfilsMessagerie->SetVisible(!FProfils.empty());
}

// Rebuilt at each opening. Each item's Tag holds the index of its profile, which stays right as
// long as FProfils is neither reordered nor refilled while the menu is in use.
void TFicheConfigurationSmtp::ConstruireMenuProfils() {
  popupChoixProfil->GetItems()->Clear();
  for (size_t i = 0; i < FProfils.size(); ++i)
    popupChoixProfil
        ->AjouterItem(FProfils[i].Nom, TNotifyEvent(this, &TFicheConfigurationSmtp::ProfilChoisi))
        ->Tag = static_cast<intptr_t>(i);
}

void TFicheConfigurationSmtp::btnRecuperationProfilsClick(TObject*) {
  ConstruireMenuProfils();
  // The bottom left corner of the button in screen coordinates, so that the menu drops just below
  // it.
  const TPoint coin =
      btnRecuperationProfils->ClientToScreen({0, btnRecuperationProfils->GetHeight()});
  popupChoixProfil->Popup(coin.X, coin.Y);
}

void TFicheConfigurationSmtp::ProfilChoisi(TObject* ASender) {
  const auto indice = static_cast<size_t>(static_cast<TMenuItem*>(ASender)->Tag);
  // The bound also covers a negative Tag, which becomes a very large value as size_t. The frame's
  // configuration is replaced, but nothing is validated until OK.
  if (indice < FProfils.size()) Frame->SetConfigSmtp(FProfils[indice].ConfigSmtp);
}

void TFicheConfigurationSmtp::btnValiderClick(TObject*) {
  // If the frame refuses, ModalResult is left alone and the form stays open for correction.
  if (Frame->Valider()) ModalResult = mrOk;
}
