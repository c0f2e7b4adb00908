#pragma once

// What the administration console asks of the relay about its users: the password rules of
// administrative users, and the creation of the first super-administrator, which the main server
// performs. Calls travel under the administration channel's session key.
// Thread: the application thread that serves remote calls.

#include "CommunProduits/Application/AdminJournalEvenement.h"
#include "CommunProduits/Securite/Crypto/LoginOffusque.h"
#include "CommunProduits/Securite/Crypto/MotDePasseOffusque.h"
#include "CommunProduits/Securite/Droits/UtilitaireMotDePasse.h"
#include "CommunProduits/Serialisation/Descriptions/MacrosDeclaration.h"
#include "CommunProduits/ServicesServeur/Administration/InterfaceServiceASGestionUtilisateurs.h"
#include "CommunProduits/ServicesServeur/ServiceInvocableAvecSession.h"
#include "relay/utilisateurs/GestionBaseUtilisateurs.h"

class TServiceASGestionUtilisateurs final
    : public TImplemente<TServiceInvocableAvecSession, IServiceASGestionUtilisateurs> {
 public:
  KZ_CLASSE(TServiceASGestionUtilisateurs, TServiceInvocableAvecSession)

  TServiceASGestionUtilisateurs(TListeProxiesServicesInvocables& AListe,
                                IPtr<IAccesseurLectureSessionCourante> AAccesseurSession,
                                IPtr<IGestionBaseUtilisateurs> AGestion,
                                IPtr<IAdminJournalEvenement> AJournalEvenements)
      : TImplemente(AListe, std::move(AAccesseurSession)),
        FGestion(std::move(AGestion)),
        FJournalEvenements(std::move(AJournalEvenements)) {}

  // The administrative policy's rules; asks no right (the console needs them before any
  // super-administrator exists). EExceptionArticleInexistant without that policy.
  void RecupererOptionsGenerationMotDePasse(int32_t& ATailleMin,
                                            TypeOptionsGenerationMotDePasse& AOptions) override;
  // Forwarded to the main server, journalled (names only), refused with "Droits insuffisants"
  // once the replica holds a usable super-administrator.
  void CreerPremierSuperAdministrateur(const String& ANom, const String& APrenom,
                                       const TypeLoginOffusque& ALogin,
                                       const TypeMotDePasseOffusque& AMotDePasse) override;

 protected:
  void DeclarerProxy() override;

 private:
  // The current table set; without one, "Ce service est momentanément indisponible...".
  TBaseXiUTI& Base();

  const IPtr<IGestionBaseUtilisateurs> FGestion;
  const IPtr<IAdminJournalEvenement> FJournalEvenements;
};
