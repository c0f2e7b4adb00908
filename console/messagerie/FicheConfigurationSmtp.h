#pragma once

#include "CommunProduits/Affichage/Controles/ControlesStd.h"
#include "CommunProduits/Affichage/Controles/FicheSkin.h"
#include "CommunProduits/Affichage/Controles/MenuSurgissantDessine.h"
#include "CommunProduits/Affichage/Widgets/PanneauSkin.h"
#include "CommunProduits/Internet/ServicesMessagerieServeur.h"
#include "console/messagerie/FrameParametresMessagerie.h"

// "Paramètres du serveur SMTP": the SMTP frame in a modal form, with a button that fills it from
// one of the mail-sending profiles the server keeps. Main thread.
class TFicheConfigurationSmtp final : public TKzSkinForm {
 public:
  KZ_CLASSE(TFicheConfigurationSmtp, TKzSkinForm)
  TFicheConfigurationSmtp(TCleComposant ACle, TComponent* AOwner);

  // AProfils may be empty; a failure to read its profiles hides the profile button.
  void Preparer(const IPtr<IInformationApplication>& AInformationApplication,
                const IPtr<ISessionsClientsHttp>& ASessions, const IPtr<IAttente>& AAttente,
                const IPtr<IServiceProfilsMessagerie>& AProfils,
                const TypeParametresSmtp& AParametres, bool AAnciennesVersionsTLS);
  // What the frame shows; the caller reads it once the form closed with OK.
  TypeConfigSmtp GetConfigSmtp() { return Frame->GetConfigSmtp(); }

  // Sorted by name.
  const TArrayProfilMessagerie& Profils() const { return FProfils; }
  // One item per profile, in order.
  void ConstruireMenuProfils();
  void btnRecuperationProfilsClick(TObject* ASender);
  void ProfilChoisi(TObject* ASender);
  void btnValiderClick(TObject* ASender);

  TFrameParametresMessagerie* Frame = nullptr;
  TKzSkinPanel* pnlProfilsMessagerie = nullptr;
  TKzButton* btnRecuperationProfils = nullptr;
  TKzPopupMenu* popupChoixProfil = nullptr;
  TKzSkinPanel* pnlBoutons = nullptr;
  TKzButton* btnAnnuler = nullptr;
  TKzButton* btnValider = nullptr;

 protected:
  void InitialiserFiche() override;

 private:
  TArrayProfilMessagerie FProfils;
};
