/*
 * Requests the class meta-information of the five delegation settings classes, one call per class,
 * all through their common base TParametresDelegationAuthentification.
 */
#include "CommunProduits/ServicesServeur/AuthentificationDeleguee/EnregistrementDelegations.h"

#include "CommunProduits/ServicesServeur/AuthentificationDeleguee/ParametresDelegationCas.h"
#include "CommunProduits/ServicesServeur/AuthentificationDeleguee/ParametresDelegationEduConnect.h"
#include "CommunProduits/ServicesServeur/AuthentificationDeleguee/ParametresDelegationOidc.h"
#include "CommunProduits/ServicesServeur/AuthentificationDeleguee/ParametresDelegationSaml.h"
#include "CommunProduits/ServicesServeur/AuthentificationDeleguee/ParametresDelegationWsFed.h"

void EnregistrerMetaInfoParametresDelegation() {
  using T = TParametresDelegationAuthentification;
  // The results are discarded: the calls matter only for their effect. A further settings class
  // needs its own include and its own line here to be covered.
  T::MetaInfoClasseDe<TParametresDelegationOidc>();
  T::MetaInfoClasseDe<TParametresDelegationSaml>();
  T::MetaInfoClasseDe<TParametresDelegationWsFed>();
  T::MetaInfoClasseDe<TParametresDelegationCas>();
  T::MetaInfoClasseDe<TParametresDelegationEduConnect>();
}
