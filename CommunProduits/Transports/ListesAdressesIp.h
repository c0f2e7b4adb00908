#pragma once

#include <cstdint>
#include <vector>

#include "CommunProduits/Transports/AdresseIp.h"

// Lists of IP ranges and block tables. A range list is sorted by Debut and no two of its ranges
// overlap or touch; a block table is sorted by address without overlaps. IPv4 and IPv6 entries
// live in one list, every IPv4 one first. Stateless: any thread.

bool EstAdresseIpPrivee(const TBytes& AAdresse);
bool EstAdresseIpBouclage(const TBytes& AAdresse);

// Binary search among the blocks 0 to ADernierePosition; the position of the block holding the
// address, else -1.
int32_t ChercherBlocIp(const std::vector<TypeBlocIp>& ABlocs, int32_t ADernierePosition,
                       const TBytes& AAdresse);
bool EstDansBlocsIp(const std::vector<TypeBlocIp>& ABlocs, int32_t ADernierePosition,
                    const TBytes& AAdresse);

// Inserts the range, joining it with the ranges it overlaps or touches.
void AjouterPlageIp(std::vector<TypePlageIp>& APlages, const TypePlageIp& APlage);
// Removes the addresses of the range, splitting a range that holds it strictly.
void RetirerPlageIp(std::vector<TypePlageIp>& APlages, const TypePlageIp& APlage);
void RetirerPlagesIp(std::vector<TypePlageIp>& APlages, const std::vector<TypePlageIp>& AARetirer);

// The fewest blocks of each range, in list order.
std::vector<TypeBlocIp> PlagesEnBlocsIp(const std::vector<TypePlageIp>& APlages);
std::vector<TypePlageIp> BlocsEnPlagesIp(const std::vector<TypeBlocIp>& ABlocs);
// The blocks of every IPv4 and IPv6 address that no given block holds.
std::vector<TypeBlocIp> ComplementBlocsIp(const std::vector<TypeBlocIp>& ABlocs);

// "<address>/<bits>", the host bits of the address cleared; false for anything else.
bool EssayerTexteEnBlocIp(StringView ATexte, TypeBlocIp& ABloc);
