#pragma once

// The class operations every screen asks before it acts.
class AppConfig
{
public:
    // Signed in exactly when the stored token, read null-safe, is not empty.
    static bool isLogin();
    // Ends the session: the stored password (the mobile number stays for the next sign-in form),
    // the token, nickname, session kind and validity, the profile and every cookie; then posts
    // "refresh_MyViewControl_head". isLogin is left as it is. Always true.
    static bool logout();
    static bool connectedToNetwork();
    // Whether this version has not yet shown its first-launch guide.
    static bool isFirstComeIn();
};
