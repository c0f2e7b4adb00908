#include "CommunProduits/Communication/ModuleCommunication.h"

#include <gtest/gtest.h>

#include "CommunProduits/Communication/Interlocuteurs/AbonneInterlocuteur.h"
#include "CommunProduits/Communication/Services/InterfacesServicesInvocables.h"
#include "CommunProduits/Objets/Modele/Instanciateur.h"
#include "CommunProduits/Objets/Modele/SingletonMetaInfo.h"
#include "CommunProduits/Securite/ModuleSecurite.h"
#include "CommunProduits/Serialisation/Descriptions/RegistreServicesInvocables.h"
#include "CommunProduits/Serialisation/ModuleSerialisation.h"

namespace {

TEST(ModuleCommunication, ProgramModulesInOrderMakeTheRemoteCallClassesReadableByName) {
  const char16_t* const noms[] = {u"TProxyGeneriqueServiceInvocable",
                                  u"TSerialisateurParametreFlottant",
                                  u"TSerialisateurParametreInterface",
                                  u"TSerialisateurParametreObject",
                                  u"TSerialisateurParametreRaw",
                                  u"TSerialisateurParametreRecord",
                                  u"TSerialisateurParametreString",
                                  u"TSerialisateurParametreTableauDynamique",
                                  u"TSerialisateurParametreTableauOuvert",
                                  u"TSerialisateurParametreTableauTailleFixe",
                                  u"TSerialisateurParametreTickCountRel",
                                  u"TGestionDonneesAnnexesComposee",
                                  u"TExceptionParametre"};
  {
    TModulesProgramme modules{ModuleSerialisation, ModuleSecurite, ModuleCommunication};
    for (const char16_t* nom : noms) {
      SCOPED_TRACE(EnUtf8(nom));
      IPtr<IMetaInfo> metaInfo = TSingletonMetaInfo::GetMetaInfoParNom(nom);
      ASSERT_TRUE(metaInfo);
      EXPECT_TRUE(Supports<IMetaInfoClasse>(metaInfo));
    }
    // Exceptions of the interlocutors are read back as themselves only once instanciable.
    for (const char16_t* nom :
         {u"ERoutageImpossible", u"ERoutageImpossibleSilencieux", u"EInterruptionAttenteReponse"}) {
      SCOPED_TRACE(EnUtf8(nom));
      EXPECT_TRUE(Supports<IInstanciateur>(TSingletonMetaInfo::GetMetaInfoParNom(nom)));
    }
    EXPECT_TRUE(TRegistreServicesInvocables::Chercher(IServiceGestionProxies::IID));
    EXPECT_TRUE(
        TRegistreServicesInvocables::Chercher(IServiceVerificationContraintesApplicatives::IID));
    EXPECT_TRUE(TRegistreServicesInvocables::Chercher(IAbonneInterlocuteur::IID));
  }
  EXPECT_FALSE(TRegistreServicesInvocables::Chercher(IAbonneInterlocuteur::IID));
  EXPECT_FALSE(TRegistreServicesInvocables::Chercher(IServiceGestionProxies::IID));
  EXPECT_FALSE(
      TRegistreServicesInvocables::Chercher(IServiceVerificationContraintesApplicatives::IID));
}

}  // namespace
