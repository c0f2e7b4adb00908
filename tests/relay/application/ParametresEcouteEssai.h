#pragma once

// The relay's settings file holding its listening node (and the nodes given): the client TCP port on the IPv4
// loopback and UDP signalling by unicast on its port, so that no test takes the product's ports;
// with AIPv6 both on IPv6, with AJoindreGroupeV4 UDP signalling on the IPv4 group too.

#include <filesystem>
#include <fstream>
#include <string>

#include "CommunProduits/Systeme/Versions.h"

inline void EcrireParametresEcouteEssai(const std::filesystem::path& AFichier,
                                        const TypeVersion& AVersion, uint16_t APortTcp,
                                        uint16_t APortUdp,
                                        const std::string& AAutresNoeuds = "",
                                        bool AIPv6 = false, bool AJoindreGroupeV4 = false) {
  std::filesystem::create_directories(AFichier.parent_path());
  std::ofstream(AFichier, std::ios::binary)
      << "<?xml version=\"1.0\" encoding=\"UTF-8\"?><ROOT VERSION=\"" << EnUtf8(AVersion.EnChaine(u"."))
      << "\"><ParametresConnexionServeur VERSION=\"2\"><IPv6>" << (AIPv6 ? "true" : "false")
      << "</IPv6><PortTCP>" << APortTcp
      << "</PortTCP><AdresseEcoute>127.0.0.1</AdresseEcoute><AdresseEcouteIPv6>::"
         "</AdresseEcouteIPv6><ServeurSignalementUdp><Actif>true</Actif>"
         "<JoindreGroupeMulticastV4>"
      << (AJoindreGroupeV4 ? "true" : "false") << "</JoindreGroupeMulticastV4><PortUdp>"
      << APortUdp << "</PortUdp></ServeurSignalementUdp></ParametresConnexionServeur>"
      << AAutresNoeuds << "</ROOT>";
}
