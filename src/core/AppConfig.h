#pragma once

// The class operations every screen asks before it acts.
class AppConfig
{
public:
    // Signed in exactly when the stored token, read null-safe, is not empty.
    static bool isLogin();
    static bool connectedToNetwork();
    // Whether this version has not yet shown its first-launch guide.
    static bool isFirstComeIn();
};
