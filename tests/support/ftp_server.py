"""The real FTP server of the client's tests: one account, its home directory, port 21 of one address.

Usage: ftp_server.py ADDRESS USER PASSWORD HOME
"""
import logging
import sys

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import FTPHandler
from pyftpdlib.servers import FTPServer


class Handler(FTPHandler):
    # A refused login is answered at once instead of after the usual pause.
    auth_failed_timeout = 0


def main():
    address, user, password, home = sys.argv[1:5]
    authorizer = DummyAuthorizer()
    authorizer.add_user(user, password, home, perm="elradfmw")
    Handler.authorizer = authorizer
    logging.basicConfig(level=logging.WARNING)
    logging.getLogger("pyftpdlib").setLevel(logging.WARNING)
    FTPServer((address, 21), Handler).serve_forever(handle_exit=True)


if __name__ == "__main__":
    main()
