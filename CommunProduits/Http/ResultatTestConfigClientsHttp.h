#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "CommunProduits/Base/String.h"

enum TypeEtatTestConfigClientsHttp : uint8_t {
  etcErreurComm,
  etcAuthProxyNecessaire,
  etcErreurServeur,
  etcSucces,
};

// The display texts of the states, in their order.
const std::array<String, 4>& LibellesEtatsTestConfigClientsHttp();

// One URL tried with a configuration of the HTTP clients. Copies are deep.
struct TypeResultatTestConfigClientsHttp {
  String UrlTest;
  TypeEtatTestConfigClientsHttp Etat = etcErreurComm;
  String InfoCompl;
  String Proxy;
  String TracesAutoProxy;
};
using TypeTabResultatsTestsConfigClientsHttp = std::vector<TypeResultatTestConfigClientsHttp>;

// The first result for AUrl (case ignored).
bool ChercherResultatTest(const TypeTabResultatsTestsConfigClientsHttp& ATab, StringView AUrl,
                          TypeResultatTestConfigClientsHttp& AResultat);
// Some result failed to communicate or needs proxy authentication.
bool AuMoinsUnTestEnEchec(const TypeTabResultatsTestsConfigClientsHttp& ATab);
// Some https:// URL reached its server (success or a server error).
bool AuMoinsUnTestHttpsAbouti(const TypeTabResultatsTestsConfigClientsHttp& ATab);

enum TypeGenreConfigProxyClientsHttp : uint8_t {
  gcpConfigSysteme,
  gcpConfigVesk,
  gcpUrlConfig,
  gcpWpad,
};

// A change of the HTTP clients' configuration proposed to the user. Copies are deep.
struct TypePropositionModifConfigClientsHttp {
  TypeGenreConfigProxyClientsHttp GenreConfigProxy = gcpConfigSysteme;
  String ProxyHttpVesk;
  String ProxyHttpsVesk;
  std::vector<String> TabExceptionsProxiesVesk;
  String UrlConfigProxies;
};
using TypeTabPropositionsModifConfigClientsHttp = std::vector<TypePropositionModifConfigClientsHttp>;
