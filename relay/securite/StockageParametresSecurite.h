#pragma once

// The security parameters in the relay's settings file, node "ParametresSecuriteClientServeur"
// version 2: the level, the options, the interdiction mask, the two modes and the nine address
// lists as ranges. The node "PARAMETRESSECURITECLIENTSERVEUR" and version 1 (its one-line text
// form in "TOUSPARAMETRES") are read and then rewritten as version 2. Application thread.
//
//   <ParametresSecuriteClientServeur VERSION="2">
//     <NiveauSecurite>3</NiveauSecurite> <FiltrageDesApplications>false</...>
//     <GererParInterdiction>true</...> <InterdictionApplication>0</...>
//     <ModePasDeBlacklistage>false</...> <ActiverModeMachine>true</...>
//     <AdressesIPBlacklistage>
//       <IP genre="ParametreSecurite_AdresseInterdite" debut="10.0.0.1" fin="10.0.0.9"/> ...

#include <cstdint>

#include "CommunProduits/Application/PersistanceParametresApplicatif.h"
#include "relay/securite/BlackListageClientServeur.h"

class TStockageParametresSecurite {
 public:
  // AMoteur and ANiveauSecurite (its owner's level) outlive this object.
  TStockageParametresSecurite(IPtr<IPersistanceParametresApplicatif> APersistance,
                              TBlackListageClientServeur& AMoteur, int32_t& ANiveauSecurite)
      : FPersistance(std::move(APersistance)), FMoteur(AMoteur), FNiveauSecurite(ANiveauSecurite) {}

  // Without a node nothing is read nor written. An unknown kind of list raises "Genre de paramètre
  // de sécurité inconnu."; a range that does not parse, mixes families or runs backwards is
  // skipped; a level outside 1 to 4 is ignored.
  void Lire();
  void Ecrire();

 private:
  void LireVersion2(const TNoeudXml& ANoeud);
  void LireTousParametres(StringView ATexte);

  const IPtr<IPersistanceParametresApplicatif> FPersistance;
  TBlackListageClientServeur& FMoteur;
  int32_t& FNiveauSecurite;
};

// Returns the text before the first ASeparateur and leaves in ATexte what follows it (nothing when
// it does not occur: the whole text is returned). An empty separator returns the whole text and
// leaves it.
String DecodeTexte(String& ATexte, StringView ASeparateur);
