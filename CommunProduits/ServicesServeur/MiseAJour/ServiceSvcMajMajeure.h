/*
 * Declares the remote interface for asking about an installed major version and for installing
 * one.
 */
#pragma once

// What a local update service able to install major versions publishes beside IServiceSvcMaj.

#include <span>

#include "CommunProduits/Serialisation/Descriptions/MacrosDeclaration.h"
#include "CommunProduits/Systeme/Versions.h"

// Versions travel here as TypeVersion itself, not in the byte form IServiceSvcMaj uses, and both
// methods answer with a String. Only InstallerVersionMajeure takes the caller's process
// identifier.
KZ_INTERFACE_INVOCABLE(IServiceSvcMajMajeure, "{D179921C-2953-4D32-8E20-D160B605DCD0}", IInterface,
                       (LaVersionEstInstallee, String, (Const, std::span<String>, AIDsProduit),
                        (Const, String, AMeilleurIDProduit), (Const, String, AIDComposante),
                        (Const, String, AIDPaysDistribution), (Const, TypeVersion, AVersion)),
                       (InstallerVersionMajeure, String, (Valeur, uint32_t, AIdProcessus),
                        (Const, String, AMeilleurIDProduit), (Const, String, ANomCommercial),
                        (Const, TypeVersion, AVersion)));
