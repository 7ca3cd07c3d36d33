#pragma once

// The receivers of the host's messages that live across scenes: the content service's bridge
// "KestrovaCMS", "KestrovaManager" and the store billing "OpenIABGoogleInappManager". Every scene's
// set-up makes the ones missing from their templates, so that a scene started by itself hears the
// host as well as one reached from the start scene, and no scene makes a second one.
class HostReceivers {
public:
    static void MakeMissing();
};
