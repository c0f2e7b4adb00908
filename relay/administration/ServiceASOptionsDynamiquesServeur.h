#pragma once

// The remotely callable service through which a console reads and changes the relay's dynamic
// options: option sets with their own XML files, changed while the relay runs. The exchanged
// text is a document "root" with one "optionsdyn" element per wrapper, named by its attribute
// "nom". The session must hold the permission to administer the application. Main thread.

#include <memory>
#include <vector>

#include "CommunProduits/Serialisation/Descriptions/MacrosDeclaration.h"
#include "CommunProduits/Serialisation/Options/OptionsWrapper.h"
#include "CommunProduits/ServicesServeur/Administration/InterfaceServiceASOptionsDynamiquesServeur.h"
#include "CommunProduits/ServicesServeur/ServiceInvocableAvecSession.h"

using TypeWrappersOptions = std::vector<std::unique_ptr<TOptionsWrapper>>;

class TServiceASOptionsDynamiquesServeur final
    : public TImplemente<TServiceInvocableAvecSession, IServiceASOptionsDynamiquesServeur> {
 public:
  KZ_CLASSE(TServiceASOptionsDynamiquesServeur, TServiceInvocableAvecSession)
  // The wrappers in the order of the flux.
  TServiceASOptionsDynamiquesServeur(TListeProxiesServicesInvocables& AListe,
                                     IPtr<IAccesseurLectureSessionCourante> AAccesseurSession,
                                     TypeWrappersOptions AWrappers);

  // Each wrapper's live values.
  String GetFluxXML() override;
  // Each "optionsdyn" whose "nom" is exactly a wrapper's name gives that wrapper its values; then
  // its file is saved when the name is in AOptionsASauvegarder, else deleted when it is in
  // AFichiersOptionsASupprimer. Saving and deleting never report failure. A text that does not
  // parse raises "XML mal formé" and changes nothing.
  void SetFluxXML(const String& AFluxXML, const std::vector<String>& AOptionsASauvegarder,
                  const std::vector<String>& AFichiersOptionsASupprimer) override;

 protected:
  void DeclarerProxy() override;

 private:
  TOptionsWrapper* ChercherWrapper(StringView ANom) const;

  const TypeWrappersOptions FWrappers;
};
