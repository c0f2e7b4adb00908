#pragma once

// The product's relay entity on a live relay linked to the stand-in main server, connected over
// the relay's local socket and its session opened as the stand-in's super administrator; the
// entity stays locked, as a console leaves it before its first login dialog.

#include <cstdint>
#include <string>
#include <vector>

#include "CommunProduits/Affichage/Plateforme/Actions.h"
#include "CommunProduits/Affichage/Plateforme/Fiches.h"
#include "CommunProduits/Securite/Droits/ServiceASAuthentification.h"
#include "console/application/GestionASConnexionServeurSecondaire.h"
#include "console/application/InstanciateurGestionServeurAdministreVevezoQov.h"
#include "console/application/MoteurPagesAS.h"
#include "tests/Support/Affichage/Console/SaisieLoginMotDePasseEssai.h"
#include "tests/Support/MessagesSimplesEssai.h"
#include "tests/console/application/RelaisLogueEssai.h"

class RelaisVevezoReelEssai : public RelaisLogueEssai {
 protected:
  // Messages are written to the journal ("message <text>"), never shown.
  RelaisVevezoReelEssai() {
    TSingletonDictionnaireExtensions::AjouterExtension(
        IPileGestionMessageSimple::IID,
        CreerReference<IPileGestionMessageSimple, TPileGestionMessageSimple>(
            IPtr<IGestionMessageSimple>(CreerReference<TMessagesEssai>(FJournal, 0))));
    Screen()->OnActiveFormChange =
        TNotifyEvent(this, &RelaisVevezoReelEssai::SurChangementFicheActive);
  }
  ~RelaisVevezoReelEssai() override {
    Screen()->OnActiveFormChange = {};
    // A step still posted runs now, while the fixture is whole.
    for (int tour = 0; tour < 10 && !EtapesFinies(); ++tour) Application()->ProcessMessages();
    if (FRelais) FRelais->GetInvocateurAbonnes()->Retirer(FAbonne);
    FRelais = nullptr;
    TSingletonDictionnaireExtensions::SupprimerExtension(IPileGestionMessageSimple::IID);
  }

  // The login dialogs that come next answered in order, the stand-in's administrator when true,
  // cancelled when false ("dialogue"); one beyond them is cancelled ("dialogue en trop").
  void Repondre(std::vector<bool> AReponses) { FReponses = std::move(AReponses); }

  // The product's entity on ARelais's socket, connected and its session opened once the relay's
  // user base is ready; false when not connected within the delay.
  bool Connecter(TRelaisAdministreEssai& ARelais) {
    if (!ARelais.Erreur().empty()) {
      ADD_FAILURE() << ARelais.Erreur();
      return false;
    }
    const TypeVersion version = InformationRelaisDeclaree()->GetVersionApplication();
    FRelais = CreerEntiteAdministrable<TGestionServeurAdministreVevezoQov>(
        FabriqueLocale(ARelais.SocketAdministration()), u"", FVerrouillage, FGestion,
        InformationRelaisDeclaree(), FClientMiseAJour, nullptr, FAttente,
        TUtilitaireInfoProtection::ConstruireInfoStd(*InformationConsoleEssai(version)));
    FRelais->GetInvocateurAbonnes()->Ajouter(FAbonne);
    if (!AttendreQue([&] { return FRelais->GetInterlocuteurServeur() != nullptr; })) {
      ADD_FAILURE() << "not connected: " << EnUtf8(FRelais->GetDerniereErreur());
      return false;
    }
    if (!AttendreBaseUtilisateurs()) {
      ADD_FAILURE() << "the relay's user base never got ready";
      return false;
    }
    OuvrirSessionAdministrateur(*FRelais);
    return true;
  }
  // The relay's user base loaded from its main server: until then the relay refuses a login as
  // that of an unknown user, and counts it against the console's machine.
  bool AttendreBaseUtilisateurs() {
    return AttendreQue([&] {
      return FRelais->GetService<IServiceASAuthentification>()->BaseUtilisateursPrete() ==
             EBUP_Prete;
    });
  }
  // True once the relay reports that state of its link, read again and again.
  bool AttendreEtat(uint8_t AEtat) {
    return AttendreQue([&] {
      FRelais->GetObjet<TGestionASConnexionServeurSecondaire>()->Actualiser();
      return FRelais->GetEtatConnexionServeurPrincipal() == AEtat;
    });
  }
  // What the relay last reported: active, connected, reconnecting.
  std::string InfosLien() {
    const TypeInfosEtatConnexionServeur& infos =
        FRelais->GetObjet<TGestionASConnexionServeurSecondaire>()->GetInfosEtat();
    return std::string("actif ") + (infos.Actif ? "1" : "0") + ", connecté " +
           (infos.Connecte ? "1" : "0") + ", reconnexion " +
           (infos.ReconnexionAutomatique ? "1" : "0");
  }
  // Identifier, caption, enabled, factory present.
  std::vector<std::string> TableOnglets() {
    std::vector<std::string> table;
    TCollectionAffichage& collection = *FRelais->GetCollectionAffichage();
    TypeChangementsUpdateCollectionAffichage changements = 0;
    collection.Update(nullptr, changements);
    for (int32_t i = 0; i < collection.Nombre(); ++i) {
      auto* onglet = dynamic_cast<TOngletAS*>(collection.GetItemFromIndex(i));
      table.push_back(EnUtf8(onglet->ID) + " | " + EnUtf8(onglet->Libelle) + " | " +
                      (onglet->EstAccessible(false) ? "1" : "0") + " | " +
                      (onglet->GetInstanciateur() ? "1" : "0"));
    }
    return table;
  }
  std::string Action() {
    FRelais->MettreAJourActionConnexion(nullptr);
    TAction& action = *FRelais->GetActionConnexion();
    return EnUtf8(action.GetCaption()) + (action.GetEnabled() ? " 1" : " 0");
  }
  IPtr<TGestionServeurAdministreVevezoQov> FRelais;

 private:
  void SurChangementFicheActive(TObject*) {
    if (FReponseEnAttente || !BoiteSaisieLoginOuverte()) return;
    FReponseEnAttente = true;
    Plus([this] {
      FReponseEnAttente = false;
      if (!BoiteSaisieLoginOuverte()) return;
      const bool valider = !FReponses.empty() && FReponses.front();
      FJournal.push_back(FReponses.empty() ? "dialogue en trop" : "dialogue");
      if (!FReponses.empty()) FReponses.erase(FReponses.begin());
      RepondreSaisieLogin(
          QString::fromStdU16String(TRelaisAdministreEssai::kLoginAdministrateur),
          QString::fromStdU16String(TRelaisAdministreEssai::kMotDePasseAdministrateur), valider);
    });
  }

  std::vector<bool> FReponses;
  bool FReponseEnAttente = false;
};
