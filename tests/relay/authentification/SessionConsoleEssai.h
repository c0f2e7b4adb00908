#pragma once

// The console's registry of sessions while it is logged in to a relay, as the console's
// application keeps it: each call made under a session carries the relay's session.

#include "CommunProduits/Application/InformationApplication.h"
#include "CommunProduits/Objets/Modele/SingletonDictionnaireExtensions.h"
#include "CommunProduits/Securite/Droits/QuiAdminServeur.h"
#include "CommunProduits/ServicesServeur/GestionSessionCourante.h"
#include "CommunProduits/ServicesServeur/GestionSessionsUtilisateurs.h"
#include "CommunProduits/ServicesServeur/NotifieursSession.h"
#include "CommunProduits/ServicesServeur/SessionUtilisateur.h"

// The console's registry of sessions, holding the relay's session as the current one: its
// identifier goes with each call made under a session.
class TSessionConsole {
 public:
  explicit TSessionConsole(const TGUID& AJeton) {
    TSingletonDictionnaireExtensions::AjouterExtension(IGestionSessionsUtilisateurs::IID,
                                                       FSessions);
    FSessions->GetAccesseurSessionCourante()->SetSessionCourante(
        CreerReference<ISessionUtilisateur, TSessionUtilisateur>(
            gsClientExecutable, AJeton, TGUID(), std::vector<IPtr<IInterface>>{}, TGUID(),
            CreerPossede<TQuiAdminServeur>(5u), TypeDescripteurSession{},
            std::vector<IPtr<IRemplisseurSessionUtilisateur>>{}, 0, uint8_t{0}));
  }
  ~TSessionConsole() {
    FSessions->GetAccesseurSessionCourante()->SetSessionCourante(nullptr);
    TSingletonDictionnaireExtensions::SupprimerExtension(IGestionSessionsUtilisateurs::IID);
  }

 private:
  const IPtr<IGestionSessionsUtilisateurs> FSessions =
      CreerReference<IGestionSessionsUtilisateurs, TGestionSessionsUtilisateurs>(
          CreerReference<IInformationApplication, TInformationApplication>(
              u"ADMINVEVEZO", TypeProduitMorvane::PKW_QOV,
              TypeGenreApplicationVesk::GAI_AdminVevezo, TypeVersion{2026, 2, 6},
              TypePlateforme::win64, TypePaysDistribution::FRANCE, kSourceEnvironnementAucune),
          CreerGestionSessionCourante(),
          CreerReference<INotifieurChangementSession, TNotifieurChangementSession>(), nullptr, 0,
          nullptr);
};
